# Benchmarks. Each line registers bench/<name>.cpp.
