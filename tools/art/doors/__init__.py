"""Doors, cave mouths and the stairwell (assets/doors)."""
