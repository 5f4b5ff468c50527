zent_add_bench(bench_memtools SOURCES ${CMAKE_SOURCE_DIR}/bench/bench_memtools.cpp LIBS zent_radiotools)
