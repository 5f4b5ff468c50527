# The U.S. callbook window, shared with the logbook.
target_link_libraries(zent_radio PUBLIC zent_callbook)

zent_add_gtest(test_zent2_callbook LABEL radio
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/../tests/Bench.h ${CMAKE_CURRENT_LIST_DIR}/../tests/test_callbook.cpp
  LIBS zent_radio zent_radiosim zent_test_lsan)
target_include_directories(test_zent2_callbook PRIVATE ${CMAKE_SOURCE_DIR}/logbook2/tests)
