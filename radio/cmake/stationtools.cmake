# ---- CW keyer, internal TNC terminal, packet-cluster spot list ----------------
# Qt-free texts: KY framing, the PK answer, the spot line, the band bounds.
add_library(zent_radio_stationtools STATIC
  ${CMAKE_CURRENT_LIST_DIR}/../QORpktStationTools.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../QORpktStationTools.h)
target_include_directories(zent_radio_stationtools PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(zent_radio_stationtools PUBLIC zent_freqtext)
set_target_properties(zent_radio_stationtools PROPERTIES AUTOMOC OFF)

zent_add_gtest(test_station_tools LABEL radio SOURCES tests/test_station_tools.cpp LIBS zent_radio_stationtools)

# The CW tab, the TNC terminal and the P.C.T. tab of the main window.
target_sources(zent_radio PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../QORpktMain_keyer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../QORpktMain_tnc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../QORpktMain_pct.cpp)
target_link_libraries(zent_radio PUBLIC zent_radio_stationtools qordx_core)

zent_add_gtest(test_station_windows LABEL radio
  SOURCES tests/Bench.h tests/AnswersBench.h tests/test_keyer.cpp tests/test_tnc.cpp tests/test_pct.cpp
  LIBS zent_radio zent_radiosim zent_test_lsan Qt6::Test)
