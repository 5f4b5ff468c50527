# ---- The Utilities window and the hint windows --------------------------------
# Qt-free: frequency entries, the quick-entry list files, the receive
# controls' commands, callsign checks and the Auto Mode table.
set(_tools ${CMAKE_CURRENT_LIST_DIR}/../../radiotools)
add_library(zent_moreinput_commands STATIC ${_tools}/MoreInputCommands.cpp ${_tools}/MoreInputCommands.h)
target_include_directories(zent_moreinput_commands PUBLIC ${_tools})
target_link_libraries(zent_moreinput_commands PUBLIC zent_radio_answers zent_radio_helpers zent_freqtext)
set_target_properties(zent_moreinput_commands PROPERTIES AUTOMOC OFF)

zent_add_gtest(test_moreinput_units LABEL radiotools
  SOURCES ${_tools}/tests/test_MoreInputCommands.cpp
  LIBS zent_moreinput_commands)

# The windows reach the main window's port and selectors, so they are part of ZENT2.
target_sources(zent_radio PRIVATE
  ${_tools}/moreinput.cpp ${_tools}/moreinput.h
  ${_tools}/Hints.cpp ${_tools}/Hints.h
  ${_tools}/HintsOperating.cpp ${_tools}/HintsOperating.h)
target_link_libraries(zent_radio PUBLIC zent_moreinput_commands zent_radio_menu)

zent_add_gtest(test_utilities LABEL radiotools
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/../tests/Bench.h ${_tools}/tests/test_moreinput.cpp
  LIBS zent_radio zent_radiosim zent_test_lsan)
target_include_directories(test_utilities PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../tests)
