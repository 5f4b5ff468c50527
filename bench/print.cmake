zent_add_bench(bench_print SOURCES ${CMAKE_SOURCE_DIR}/bench/bench_print.cpp LIBS zent_logbook2 zent_print)
