zent_add_bench(bench_psk SOURCES ${CMAKE_SOURCE_DIR}/bench/bench_psk.cpp LIBS zent_psk_core)
zent_add_bench(bench_psk_typing SOURCES ${CMAKE_SOURCE_DIR}/bench/bench_psk_typing.cpp LIBS zent_psk_app)
