# ---- The radio's menu: read-out, translation, menu editor ---------------------
# Qt-free: the queries per radio type, the row titles and row map, the value
# cut, both translation tables, the editor's tables, the serial-number decoder.
add_library(zent_radio_menu STATIC
  ${CMAKE_CURRENT_LIST_DIR}/../QORpktMenu.cpp ${CMAKE_CURRENT_LIST_DIR}/../QORpktMenu.h)
target_include_directories(zent_radio_menu PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(zent_radio_menu PUBLIC zent_radio_helpers zent_radio_memories)
set_target_properties(zent_radio_menu PROPERTIES AUTOMOC OFF)

zent_add_gtest(test_menu_units LABEL radio
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/../tests/test_menu_units.cpp
  LIBS zent_radio_menu)

# The menu area of the "Misc." tab, the raw command line and the menu editor.
target_sources(zent_radio PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../QORpktMain_menu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../MENUunit.cpp ${CMAKE_CURRENT_LIST_DIR}/../MENUunit.h)
target_link_libraries(zent_radio PUBLIC zent_radio_menu)

zent_add_gtest(test_menu LABEL radio
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/../tests/Bench.h ${CMAKE_CURRENT_LIST_DIR}/../tests/test_menu.cpp
  LIBS zent_radio zent_radiosim zent_test_lsan)
