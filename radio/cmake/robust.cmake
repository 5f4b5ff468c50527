# ---- The link under real conditions: endings from outside, a lost device -------
target_sources(zent_radio PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../QORpktMain_lost.cpp)

zent_add_gtest(test_zent2_link LABEL radio SANITIZE SOURCES tests/Bench.h tests/test_link_lost.cpp tests/test_fast_answers.cpp
  LIBS zent_radio zent_radiosim zent_test_lsan)

# The main window in a process of its own, ended by the tests.
add_executable(zent2_child ${CMAKE_CURRENT_LIST_DIR}/../tests/Zent2Child.cpp)
target_link_libraries(zent2_child PRIVATE zent_radio)

zent_add_gtest(test_endings LABEL radio SOURCES tests/test_endings.cpp LIBS zent_dde Qt6::Core)
target_compile_definitions(test_endings PRIVATE
  RADIOSIM_PATH="$<TARGET_FILE:radiosim>" ZENT2_PATH="$<TARGET_FILE:ZENT2>" ZENT2_CHILD_PATH="$<TARGET_FILE:zent2_child>")
add_dependencies(test_endings radiosim ZENT2 zent2_child)
