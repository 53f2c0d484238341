"""The buildings: the house fronts, the tower top and the wizard's house."""
