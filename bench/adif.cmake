zent_add_bench(bench_adif SOURCES ${CMAKE_SOURCE_DIR}/bench/bench_adif.cpp LIBS zent_logbook2 zent_adif zent_adif_samples)
