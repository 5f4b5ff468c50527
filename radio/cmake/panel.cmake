# ---- Front panel, tuning, keyboard, filters and the Digital tab ----------------
# Qt-free commands and arithmetic of the panel.
add_library(zent_radio_panel STATIC ${CMAKE_CURRENT_LIST_DIR}/../QORpktPanel.cpp ${CMAKE_CURRENT_LIST_DIR}/../QORpktPanel.h)
target_include_directories(zent_radio_panel PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(zent_radio_panel PUBLIC zent_freqtext)
set_target_properties(zent_radio_panel PROPERTIES AUTOMOC OFF)

zent_add_gtest(test_panel_units LABEL radio SOURCES tests/test_panel_units.cpp LIBS zent_radio_panel)

# The window's front panel, tuning, filter and Digital-tab handlers.
target_sources(zent_radio PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../QORpktMain_panel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../QORpktMain_tuning.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../QORpktMain_filters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../QORpktMain_digital.cpp)
target_link_libraries(zent_radio PUBLIC zent_radio_panel)

zent_add_gtest(test_panel LABEL radio SOURCES tests/Bench.h tests/test_panel.cpp
  LIBS zent_radio zent_radiosim zent_test_lsan Qt6::Test)

# The main window from the keyboard: where the focus starts and where Tab leads.
zent_add_gtest(test_keyboard LABEL radio SOURCES tests/Bench.h tests/test_keyboard.cpp
  LIBS zent_radio zent_radiosim zent_test_lsan Qt6::Test)
