# The DX cluster windows and the station configuration, joined to the main window.
target_sources(zent_radio PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../ClusterLink.cpp ${CMAKE_CURRENT_LIST_DIR}/../ClusterLink.h)
target_link_libraries(zent_radio PUBLIC zent_cluster zent_dxspots_ui zent_maps)

zent_add_gtest(test_cluster_wiring LABEL radio
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/../tests/Bench.h ${CMAKE_CURRENT_LIST_DIR}/../tests/test_cluster_wiring.cpp
  LIBS zent_radio zent_radiosim zent_test_lsan)
