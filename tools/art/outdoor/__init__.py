"""Pictures of the open land: trees, plants and grass, the coast, the fairy statue."""
