"""The floor and wall tiles: cobbles, mossy rock, the brick tiles, their stairs, corners and doorway."""
