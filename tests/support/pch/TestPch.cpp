// Holds the precompiled header the test executables share; it has no code of its own.
