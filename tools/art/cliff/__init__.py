"""The cliff faces and the two fieldstone walls (assets/cliff)."""
