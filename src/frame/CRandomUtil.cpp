// placeholder until the random source lands
