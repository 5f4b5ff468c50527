zent_add_bench(bench_zent2_link SOURCES ${CMAKE_SOURCE_DIR}/bench/bench_zent2_link.cpp
  LIBS zent_radio zent_dde)
if(TARGET bench_zent2_link)
  # The radio runs as its own program, as a real radio answers on its own.
  add_dependencies(bench_zent2_link radiosim)
  target_compile_definitions(bench_zent2_link PRIVATE ZENT_RADIOSIM="$<TARGET_FILE:radiosim>")
endif()
