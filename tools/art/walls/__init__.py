"""The house wall pieces: the straight pieces, posts, beam, corners, the corner joint and the stone block."""
