# Benchmarks. Each line registers bench/<name>.cpp.
divpoint_add_bench(bench_numbers LIBS myfunc)
divpoint_add_bench(bench_elementary LIBS myfunc)
divpoint_add_bench(bench_reader LIBS jwwgaibu)
divpoint_add_bench(bench_writer LIBS jwwgaibu)
divpoint_add_bench(bench_reemit LIBS jwwgaibu)
divpoint_add_bench(bench_walk LIBS chain)
divpoint_add_bench(bench_divchain LIBS divchain_form)
divpoint_add_bench(bench_chain_set LIBS divchain_form)

# divpoint side by side with Boost.Geometry and GEOS (Debian's libboost-dev and
# libgeos-dev, which scripts/bench installs); built only when both are found.
find_package(Boost QUIET)
find_package(GEOS CONFIG QUIET)
if(Boost_FOUND AND TARGET GEOS::geos_c)
  divpoint_add_bench(bench_compare LIBS chain Boost::headers GEOS::geos_c)
  target_compile_definitions(bench_compare PRIVATE
                             DIVPOINT_PROGRAM="$<TARGET_FILE:divpoint>")
  add_dependencies(bench_compare divpoint)
else()
  message(STATUS "Boost or GEOS not found: bench_compare is not built")
endif()
divpoint_add_bench(bench_divchain_preview LIBS divchain_preview)
