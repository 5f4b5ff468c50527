zent_add_bench(bench_zent2_link SOURCES ${CMAKE_SOURCE_DIR}/bench/bench_zent2_link.cpp
  LIBS zent_radio zent_radiosim zent_dde)
