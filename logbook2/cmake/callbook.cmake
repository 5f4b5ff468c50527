# The U.S. callbook window (both programs carry it), its listing reader, and
# the logbook window's callbook commands.
set(_d ${CMAKE_CURRENT_LIST_DIR}/..)
add_library(zent_callbook STATIC
  ${_d}/callbook/CallbookListing.cpp ${_d}/callbook/CallbookListing.h
  ${_d}/callbook/qorCallBTelnet.cpp ${_d}/callbook/qorCallBTelnet.h)
target_include_directories(zent_callbook PUBLIC ${_d}/callbook)
target_link_libraries(zent_callbook PUBLIC zent_widgets zent_cluster_core Qt6::Widgets Qt6::Network)

target_sources(zent_logbook2 PRIVATE ${_d}/PSKUnit1_callbook.cpp)
target_link_libraries(zent_logbook2 PUBLIC zent_callbook Qt6::Network)

zent_add_gtest(test_logbook2_callbook LABEL logbook2 SANITIZE
  SOURCES ${_d}/tests/test_callbook.cpp ${_d}/tests/FakeCallbookServer.h
  LIBS zent_callbook Qt6::Test zent_test_lsan)

zent_add_gtest(test_logbook2_callbook_window LABEL logbook2
  SOURCES ${_d}/tests/test_callbook_window.cpp ${_d}/tests/FakeCallbookServer.h ${_d}/tests/WindowFixture.h
  LIBS zent_logbook2 Qt6::Test zent_test_lsan)
