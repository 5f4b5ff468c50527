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

# The Memory and Repeaters tabs and the channel box; printing the memory grid.
find_package(Qt6 REQUIRED COMPONENTS PrintSupport)
target_sources(zent_radio PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../QORpktMain_memories.cpp)
target_link_libraries(zent_radio PUBLIC zent_radio_memories zent_radiotools Qt6::PrintSupport)

zent_add_gtest(test_memories LABEL radio
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/../tests/Bench.h
          ${CMAKE_CURRENT_LIST_DIR}/../tests/test_memories.cpp
          ${CMAKE_CURRENT_LIST_DIR}/../tests/test_repeaters.cpp
  LIBS zent_radio zent_radiosim zent_test_lsan)
