// Benchmarks are added here as their subsystem is written.
