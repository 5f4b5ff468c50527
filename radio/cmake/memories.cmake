# ---- Memory channels, external memories, repeater sheets ----------------------
# Qt-free: the MR answer layout, the grid-dump text, the commands of a memory
# or repeater row.
add_library(zent_radio_memories STATIC
  ${CMAKE_CURRENT_LIST_DIR}/../QORpktMemories.cpp ${CMAKE_CURRENT_LIST_DIR}/../QORpktMemories.h
  ${CMAKE_CURRENT_LIST_DIR}/../GridDump.cpp ${CMAKE_CURRENT_LIST_DIR}/../GridDump.h)
target_include_directories(zent_radio_memories PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(zent_radio_memories PUBLIC zent_radio_answers zent_radio_helpers zent_freqtext)
set_target_properties(zent_radio_memories PROPERTIES AUTOMOC OFF)

zent_add_gtest(test_memories_units LABEL radio
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/../tests/test_memories_units.cpp
  LIBS zent_radio_memories)

