set(ZENT_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

# Builds every test program of the tree and what they start (scripts/test).
add_custom_target(zent_tests)

# zent_add_gtest(<target> LABEL <folder> SOURCES <files...> LIBS <libs...>)
#
# One group of GoogleTest cases. Its sources compile as an object library named
# <target> (so target_compile_definitions, target_include_directories and
# add_dependencies on <target> work as on any target), and every group of one
# label links into a single test program, tests_<label>: one link per folder
# instead of one per group keeps the build affordable on a small machine. The
# cases are still registered with CTest one by one and carry the label, so
# `ctest -L dbfengine` runs one subsystem alone and `ctest -R Suite.Name` one
# case. Every test runs with the offscreen Qt platform and a private station
# folder and link folder, so tests never touch the user's files or a running
# ZENT2.
#
# With ZENT_SANITIZE on and ZENT_SANITIZE_ALL off (scripts/test on a machine
# with fewer than four jobs) only the groups that use no Qt widgets, and those
# marked SANITIZE, are built and run; the others are listed at configure time.
function(zent_add_gtest target)
  cmake_parse_arguments(ARG "SANITIZE" "LABEL;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_LABEL)
    message(FATAL_ERROR "zent_add_gtest(${target}) needs a LABEL")
  endif()
  zent_links_qt_widgets(_qt ${ARG_LIBS})
  if(ZENT_SANITIZE AND NOT ZENT_SANITIZE_ALL AND _qt AND NOT ARG_SANITIZE)
    # Still a target, so that settings made on it after this call hold;
    # nothing builds it.
    add_library(${target} OBJECT EXCLUDE_FROM_ALL ${ZENT_CMAKE_DIR}/PchAnchor.cpp)
    set_property(GLOBAL APPEND PROPERTY ZENT_UNSANITIZED_GROUPS ${target})
    return()
  endif()
  add_library(${target} OBJECT ${ARG_SOURCES})
  # PUBLIC: the program links what the group needs through the group, so
  # names imported in the group's folder only (pkg-config targets) resolve.
  target_link_libraries(${target} PUBLIC ${ARG_LIBS} GTest::gtest GTest::gmock)
  zent_test_compile_options(${target})
  if(_qt)
    target_precompile_headers(${target} REUSE_FROM zent_pch_test_qt)
  else()
    target_precompile_headers(${target} REUSE_FROM zent_pch_test)
  endif()
  zent_test_program(${ARG_LABEL} program)
  target_link_libraries(${program} PRIVATE ${target})
  # The program's cases may take as long as its slowest group allows.
  get_target_property(_timeout ${program} ZENT_TEST_TIMEOUT)
  if(ARG_TIMEOUT AND ARG_TIMEOUT GREATER _timeout)
    set_target_properties(${program} PROPERTIES ZENT_TEST_TIMEOUT ${ARG_TIMEOUT})
  endif()
  # Objects of an object library reach only a program that links it directly.
  foreach(lib IN LISTS ARG_LIBS)
    if(TARGET ${lib})
      get_target_property(_type ${lib} TYPE)
      get_target_property(_imported ${lib} IMPORTED)
      get_property(_linked TARGET ${program} PROPERTY LINK_LIBRARIES)
      if(_type STREQUAL "OBJECT_LIBRARY" AND NOT _imported AND NOT lib IN_LIST _linked)
        target_link_libraries(${program} PRIVATE ${lib})
      endif()
    endif()
  endforeach()
endfunction()

# The tests' own code is built for a quick build: the code under test keeps
# the tree's optimisation, the sanitizer tree keeps full debug information.
function(zent_test_compile_options target)
  if(NOT ZENT_SANITIZE)
    target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-O0 -g1>)
  endif()
endfunction()

# True when one of the given targets brings Qt Widgets in, directly or
# through the libraries it links.
function(zent_links_qt_widgets out)
  set(_todo ${ARGN})
  set(_seen "")
  while(_todo)
    list(POP_FRONT _todo t)
    if(t STREQUAL "Qt6::Widgets")
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    if(NOT TARGET ${t} OR t IN_LIST _seen)
      continue()
    endif()
    list(APPEND _seen ${t})
    get_target_property(_imported ${t} IMPORTED)
    if(_imported)
      continue()
    endif()
    get_target_property(_l ${t} LINK_LIBRARIES)
    get_target_property(_il ${t} INTERFACE_LINK_LIBRARIES)
    foreach(x IN LISTS _l _il)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" x "${x}")
      if(x AND NOT x MATCHES "-NOTFOUND$" AND NOT x MATCHES "^\\$<")
        list(APPEND _todo ${x})
      endif()
    endforeach()
  endwhile()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

# Headers nearly every window and test includes, parsed once per tree instead
# of once per source file. Nothing that reads a per-target macro (QtTest's
# QFINDTESTDATA) belongs here, or the compiler would refuse the shared copy.
set(ZENT_PCH_STD <algorithm> <array> <cstdint> <cstring> <functional> <map> <memory> <optional>
  <string> <string_view> <vector>)
set(ZENT_PCH_QT <QString> <QStringList> <QByteArray> <QObject> <QTimer> <QFile> <QDir> <QFileInfo>
  <QApplication> <QWidget> <QMainWindow> <QDialog> <QLabel> <QPushButton> <QLineEdit> <QComboBox>
  <QCheckBox> <QRadioButton> <QGroupBox> <QVBoxLayout> <QHBoxLayout> <QGridLayout> <QMenuBar>
  <QMenu> <QAction> <QPainter> <QKeyEvent> <QTableView> <QHeaderView> <QScrollArea> <QTemporaryDir>)

function(zent_setup_precompiled_headers)
  add_library(zent_pch_test OBJECT ${ZENT_CMAKE_DIR}/PchAnchor.cpp)
  target_link_libraries(zent_pch_test PRIVATE GTest::gtest GTest::gmock)
  zent_test_compile_options(zent_pch_test)
  target_precompile_headers(zent_pch_test PRIVATE ${ZENT_PCH_STD} <gtest/gtest.h> <gmock/gmock.h>)

  add_library(zent_pch_test_qt OBJECT ${ZENT_CMAKE_DIR}/PchAnchor.cpp)
  target_link_libraries(zent_pch_test_qt PRIVATE GTest::gtest GTest::gmock Qt6::Widgets)
  zent_test_compile_options(zent_pch_test_qt)
  target_precompile_headers(zent_pch_test_qt PRIVATE ${ZENT_PCH_STD} ${ZENT_PCH_QT} <gtest/gtest.h> <gmock/gmock.h>)

  add_library(zent_pch_qt OBJECT ${ZENT_CMAKE_DIR}/PchAnchor.cpp)
  target_link_libraries(zent_pch_qt PRIVATE Qt6::Widgets)
  target_precompile_headers(zent_pch_qt PRIVATE ${ZENT_PCH_STD} ${ZENT_PCH_QT})
endfunction()

# Gives every library of the tree that uses Qt Widgets the shared precompiled
# headers; called once all folders are added.
function(zent_use_precompiled_headers dir)
  get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t IN LISTS _targets)
    get_target_property(_type ${t} TYPE)
    get_target_property(_pch ${t} PRECOMPILE_HEADERS_REUSE_FROM)
    get_target_property(_own ${t} PRECOMPILE_HEADERS)
    if(NOT _type MATCHES "STATIC_LIBRARY|SHARED_LIBRARY" OR _pch OR _own)
      continue()
    endif()
    zent_links_qt_widgets(_qt ${t})
    if(_qt)
      target_precompile_headers(${t} REUSE_FROM zent_pch_qt)
    endif()
  endforeach()
  get_property(_subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(d IN LISTS _subdirs)
    zent_use_precompiled_headers(${d})
  endforeach()
endfunction()

# The one test program of a label, created by its first group.
function(zent_test_program label out)
  set(program tests_${label})
  set(${out} ${program} PARENT_SCOPE)
  if(TARGET ${program})
    return()
  endif()
  add_executable(${program} ${ZENT_CMAKE_DIR}/TestMain.cpp)
  add_dependencies(zent_tests ${program})
  target_link_libraries(${program} PRIVATE GTest::gtest GTest::gmock)
  set(_tmp ${CMAKE_BINARY_DIR}/testhome/${program})
  # gtest_discover_tests splits a list-valued ENVIRONMENT property apart, so
  # the environment is set by running each test through `cmake -E env`.
  set_target_properties(${program} PROPERTIES CROSSCOMPILING_EMULATOR
    "${CMAKE_COMMAND};-E;env;QT_QPA_PLATFORM=offscreen;ZENT_HOME=${_tmp}/home;ZENT_RUNTIME_DIR=${_tmp}/run;ZENT_SOURCE_DIR=${CMAKE_SOURCE_DIR};ZENT_SHARED_DIR=${CMAKE_SOURCE_DIR}/../shared;ASAN_OPTIONS=detect_leaks=0:abort_on_error=1;UBSAN_OPTIONS=print_stacktrace=1")
  # The time limit is read when the build files are generated, once every
  # group of the label has said what it needs.
  set_target_properties(${program} PROPERTIES ZENT_TEST_TIMEOUT 300)
  gtest_discover_tests(${program}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    PROPERTIES
      LABELS ${label}
      TIMEOUT $<TARGET_PROPERTY:${program},ZENT_TEST_TIMEOUT>)
endfunction()

# zent_add_bench(<target> SOURCES <files...> LIBS <libs...>)
function(zent_add_bench target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT ZENT_BENCH OR ZENT_SANITIZE)
    return()
  endif()
  find_package(benchmark REQUIRED)
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
