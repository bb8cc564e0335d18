# Benchmarks. Each line registers bench/<name>.cpp.
divpoint_add_bench(bench_numbers LIBS myfunc)
divpoint_add_bench(bench_reader LIBS jwwgaibu)
divpoint_add_bench(bench_writer LIBS jwwgaibu)
divpoint_add_bench(bench_reemit LIBS jwwgaibu)
divpoint_add_bench(bench_walk LIBS unit1)
