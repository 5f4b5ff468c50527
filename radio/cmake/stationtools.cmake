# ---- CW keyer, internal TNC terminal, packet-cluster spot list ----------------
# Qt-free texts: KY framing, the PK answer, the spot line, the band bounds.
add_library(zent_radio_stationtools STATIC
  ${CMAKE_CURRENT_LIST_DIR}/../QORpktStationTools.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../QORpktStationTools.h)
target_include_directories(zent_radio_stationtools PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(zent_radio_stationtools PUBLIC zent_freqtext)
set_target_properties(zent_radio_stationtools PROPERTIES AUTOMOC OFF)

zent_add_gtest(test_station_tools LABEL radio SOURCES tests/test_station_tools.cpp LIBS zent_radio_stationtools)
