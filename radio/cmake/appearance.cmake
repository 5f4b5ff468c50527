# ---- Window appearance: styles, scaling, tab stops, the diagnostics tab, snow ----
target_sources(zent_radio PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../QORpktMain_appearance.cpp)

zent_add_gtest(test_appearance LABEL radio
  SOURCES tests/Bench.h tests/test_appearance.cpp
  LIBS zent_radio zent_radiosim zent_test_lsan Qt6::Test)
