# ---- Launching programs and tool windows ---------------------------------------
target_sources(zent_radio PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../LaunchTargets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../LaunchTargets.h
  ${CMAKE_CURRENT_LIST_DIR}/../QORpktMain_launch.cpp)
target_link_libraries(zent_radio PUBLIC Qt6::Network)

zent_add_gtest(test_launch LABEL radio
  SOURCES tests/Bench.h tests/test_launch.cpp
  LIBS zent_radio zent_radiosim zent_test_lsan Qt6::Test)
