# The installed layout, also what scripts/run starts:
#   bin/        ZENT2, zentLog, zentLog2, ZENTpsk (side by side, so ZENT2's
#               Programs menu finds the others beside itself)
#   lib/        libQORDX.so
#   share/zent/data/   the default station files copied into a new station folder
set(_zent_programs ZENT2 zentLog zentLog2 ZENTpsk)
foreach(program IN LISTS _zent_programs)
  if(TARGET ${program})
    set_target_properties(${program} PROPERTIES INSTALL_RPATH "$ORIGIN/../lib")
    install(TARGETS ${program} RUNTIME DESTINATION bin)
  endif()
endforeach()
if(TARGET QORDX)
  install(TARGETS QORDX LIBRARY DESTINATION lib)
endif()
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION share/zent/data)

# The installed tree works: ZENT2's launcher starts each program from it.
if(TARGET zent_radio AND TARGET zentLog)
  zent_add_gtest(test_install_tree LABEL radio
    SOURCES ${CMAKE_SOURCE_DIR}/radio/tests/test_install_tree.cpp
    LIBS zent_radio)
  target_compile_definitions(test_install_tree PRIVATE
    ZENT_CMAKE_COMMAND="${CMAKE_COMMAND}" ZENT_BINARY_DIR="${CMAKE_BINARY_DIR}")
  add_dependencies(test_install_tree ${_zent_programs} QORDX)
endif()
