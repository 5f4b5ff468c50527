# ---- The DX panel of the main window --------------------------------------------
target_sources(zent_radio PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../QORpktMain_dxpanel.cpp)

zent_add_gtest(test_dxpanel LABEL radio
  SOURCES tests/Bench.h tests/test_dxpanel.cpp
  LIBS zent_radio zent_radiosim zent_test_lsan Qt6::Test)
target_include_directories(test_dxpanel PRIVATE ${CMAKE_SOURCE_DIR}/dxspots/tests)
target_compile_definitions(test_dxpanel PRIVATE
  ZENT_DXSPOTS_TEST_DATA="${CMAKE_SOURCE_DIR}/dxspots/tests/data" ZENT_DATA_DIR="${CMAKE_SOURCE_DIR}/data")
