# ---- Answers of the radio ---------------------------------------------------
# Qt-free reading of every answer the main window handles.
add_library(zent_radio_answers STATIC
  ${CMAKE_CURRENT_LIST_DIR}/../QORpktAnswers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../QORpktAnswers.h)
target_include_directories(zent_radio_answers PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(zent_radio_answers PUBLIC zent_freqtext)

zent_add_gtest(test_answers_parse LABEL radio
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/../tests/test_answers_parse.cpp
  LIBS zent_radio_answers)

# The handlers of the main window, and the high-SWR sound.
find_package(Qt6 REQUIRED COMPONENTS Multimedia)
target_sources(zent_radio PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../QORpktMain_answers.cpp)
target_link_libraries(zent_radio PUBLIC zent_radio_answers Qt6::Multimedia)

zent_add_gtest(test_answers LABEL radio SANITIZE
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/../tests/AnswersBench.h
          ${CMAKE_CURRENT_LIST_DIR}/../tests/test_answers_window.cpp
          ${CMAKE_CURRENT_LIST_DIR}/../tests/test_answers_radio.cpp
  LIBS zent_radio zent_radiosim zent_test_lsan)
