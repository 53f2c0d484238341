"""The hero, the folk and the creatures."""
