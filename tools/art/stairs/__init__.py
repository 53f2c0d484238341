"""The wooden staircases seen from the side (assets/stairs)."""
