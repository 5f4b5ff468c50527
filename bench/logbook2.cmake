find_package(PkgConfig REQUIRED)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
zent_add_bench(bench_logbook2 SOURCES ${CMAKE_SOURCE_DIR}/bench/bench_logbook2.cpp LIBS zent_logbook2 PkgConfig::SQLITE3)
