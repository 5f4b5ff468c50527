# The navigable table, the dataset over it, the table creator and the blob
# stream; the grid model is built where Qt is linked.
target_sources(zent_dbfengine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/zd6_dbsy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/zd6_dbsy_password.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Zediriz6db.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Zediriz6db_create.cpp)

zent_add_gtest(test_dbf_dataset LABEL dbfengine
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tests/test_dataset.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/test_dataset_crash.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/test_cdx_foreign.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/test_shared_readers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/test_dataset_indexes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/test_table_password.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/test_dataset_links.cpp
  LIBS zent_dbfengine)
target_compile_definitions(test_dbf_dataset PRIVATE ZENT_DBF_TESTSCRIPTS="${CMAKE_CURRENT_LIST_DIR}/tests/scripts")

if(TARGET Qt6::Widgets)
  add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/qt)
endif()
