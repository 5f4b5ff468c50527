# ---- Memory tools: the spreadsheet, .2k0 files, the repeater CSV tool ---------
# The windows live in radiotools/; the main window hands them its port, its
# memory answer and its repeater sheet through MemoryLink.
target_sources(zent_radio PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../MemoryLink.h ${CMAKE_CURRENT_LIST_DIR}/../MemoryLink.cpp)

zent_add_gtest(test_memtools_bench LABEL radio
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/../tests/Bench.h
          ${CMAKE_CURRENT_LIST_DIR}/../tests/test_memtools.cpp
  LIBS zent_radio zent_radiosim zent_test_lsan)
