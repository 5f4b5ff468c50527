# ---- voice keyer on the ZENT2 bench --------------------------------------------
zent_add_gtest(test_voice_keyer LABEL radio
  SOURCES tests/Bench.h tests/test_voice_keyer.cpp
  LIBS zent_radio zent_radiosim zent_test_lsan Qt6::Test)
target_include_directories(test_voice_keyer PRIVATE ${CMAKE_SOURCE_DIR}/platform/audio/tests)
