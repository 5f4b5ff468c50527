# Printing: the logbook listing, and the address labels with their preview
# (the radio tools' windows, which the callbook fills).
set(_d ${CMAKE_CURRENT_LIST_DIR}/..)
target_sources(zent_logbook2 PRIVATE ${_d}/PrintLog.cpp ${_d}/PrintLog.h)
target_link_libraries(zent_logbook2 PUBLIC zent_print zent_radiotools)

zent_add_gtest(test_logbook2_print LABEL logbook2
  SOURCES ${_d}/tests/test_print_logbook.cpp ${_d}/tests/WindowFixture.h
  LIBS zent_logbook2 Qt6::Test zent_test_lsan)
target_include_directories(test_logbook2_print PRIVATE ${CMAKE_SOURCE_DIR}/platform/print/tests)
