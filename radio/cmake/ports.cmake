# ---- Port and baud windows, frequency entry, scan display, Remote tab, hot keys ----
# Qt-free: the spinner digits, the scan's steps and chart, refusal texts.
add_library(zent_radio_entry STATIC ${CMAKE_CURRENT_LIST_DIR}/../FreqEntry.cpp ${CMAKE_CURRENT_LIST_DIR}/../FreqEntry.h)
target_include_directories(zent_radio_entry PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(zent_radio_entry PUBLIC zent_freqtext)
set_target_properties(zent_radio_entry PROPERTIES AUTOMOC OFF)

zent_add_gtest(test_entry_units LABEL radio SOURCES ${CMAKE_CURRENT_LIST_DIR}/../tests/test_entry_units.cpp
  LIBS zent_radio_entry)

target_sources(zent_radio PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../PortWindows.cpp ${CMAKE_CURRENT_LIST_DIR}/../PortWindows.h
  ${CMAKE_CURRENT_LIST_DIR}/../FreqWindows.cpp ${CMAKE_CURRENT_LIST_DIR}/../FreqWindows.h
  ${CMAKE_CURRENT_LIST_DIR}/../ScanDisplay.cpp ${CMAKE_CURRENT_LIST_DIR}/../ScanDisplay.h
  ${CMAKE_CURRENT_LIST_DIR}/../QORpktMain_remote.cpp)
target_link_libraries(zent_radio PUBLIC zent_radio_entry zent_hotkeys zent_launcher)

zent_add_gtest(test_ports LABEL radio
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/../tests/Bench.h ${CMAKE_CURRENT_LIST_DIR}/../tests/test_ports.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tests/test_freq_windows.cpp ${CMAKE_CURRENT_LIST_DIR}/../tests/test_scan.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tests/test_remote.cpp
  LIBS zent_radio zent_radiosim zent_test_lsan Qt6::Test)
