# Reviewing the logbook, the tallies, the readers, the announcement list, the
# large-print input and the new-logbook window.
set(_d ${CMAKE_CURRENT_LIST_DIR}/..)
target_sources(zent_logbook2_core PRIVATE ${_d}/Tally.cpp ${_d}/Tally.h)
target_sources(zent_logbook2 PRIVATE
  ${_d}/PSKUnit1_review.cpp ${_d}/PSKUnit1_tally.cpp ${_d}/PSKUnit1_speech.cpp
  ${_d}/LogGrid.cpp ${_d}/LogGrid.h ${_d}/MenuKeys.cpp ${_d}/MenuKeys.h
  ${_d}/LogReaders.cpp ${_d}/LogReaders.h ${_d}/LogTextFiles.cpp ${_d}/LogTextFiles.h
  ${_d}/freqinput.cpp ${_d}/freqinput.h ${_d}/orderit.cpp ${_d}/orderit.h
  ${_d}/parlancelog.cpp ${_d}/parlancelog.h)

zent_add_gtest(test_logbook2_review LABEL logbook2
  SOURCES ${_d}/tests/test_tally.cpp ${_d}/tests/test_readers.cpp ${_d}/tests/test_review.cpp
          ${_d}/tests/test_keys.cpp ${_d}/tests/test_tools.cpp ${_d}/tests/WindowFixture.h
  LIBS zent_logbook2 Qt6::Test zent_test_lsan)

# The log grid reading its rows on demand: orders, filters, Log It in place, edits and deletes.
zent_add_gtest(test_logbook2_grid_model LABEL logbook2
  SOURCES ${_d}/tests/test_grid_model.cpp ${_d}/tests/WindowFixture.h
  LIBS zent_logbook2 Qt6::Test zent_test_lsan)
