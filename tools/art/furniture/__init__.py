"""Tables, benches, the bar, chairs, beds, fireplaces, and the bag and chest."""
