zent_add_bench(bench_adif SOURCES ${CMAKE_SOURCE_DIR}/bench/bench_adif.cpp LIBS zent_logbook2 zent_adif zent_adif_samples)
if(TARGET zent_logbook1)
  zent_add_bench(bench_adif_staging SOURCES ${CMAKE_SOURCE_DIR}/bench/bench_adif_staging.cpp
    LIBS zent_logbook2 zent_logbook1 zent_adif zent_adif_samples)
endif()
