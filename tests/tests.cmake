# Test programs. Each line registers tests/<name>.cpp.
if(NOT WIN32)  # POSIX layer: signals, /proc, UTF-8 names; Windows: test_platform_win32
  divpoint_add_test(test_platform LIBS platform)
endif()
divpoint_add_test(test_myfunc_number LIBS myfunc)
divpoint_add_test(test_myfunc_text LIBS myfunc)
divpoint_add_test(test_myfunc_geometry LIBS myfunc)
divpoint_add_test(test_jwwgaibu_data LIBS jwwgaibu)
divpoint_add_test(test_jwwgaibu_reader LIBS jwwgaibu)
divpoint_add_test(test_jwwgaibu_output LIBS jwwgaibu)
divpoint_add_test(test_jwwgaibu_entity LIBS jwwgaibu)
divpoint_add_test(test_jwwgaibu_store LIBS jwwgaibu)
divpoint_add_test(test_jwwgaibu_reemit LIBS jwwgaibu)
divpoint_add_test(test_reemit_program LIBS platform)
add_dependencies(test_reemit_program reemit)  # runs the program itself
divpoint_add_test(test_unit1_chain LIBS unit1)
divpoint_add_test(test_unit1_walk LIBS unit1)
divpoint_add_test(test_unit1_dialog LIBS unit1)
if(WIN32)
  divpoint_add_test(test_platform_win32 LIBS platform)
endif()
if(NOT WIN32)  # runs the Linux program through a shell
  divpoint_add_test(test_divpoint_program LIBS platform)
  add_dependencies(test_divpoint_program divpoint)
endif()
if(NOT WIN32)  # bad input and failing file systems, through the Linux program
  divpoint_add_test(test_bad_input LIBS myfunc)
  add_dependencies(test_bad_input divpoint)
  divpoint_add_test(test_failing_fs LIBS platform)
  add_dependencies(test_failing_fs divpoint)
endif()
# divchain: the engine, and its form's pieces (a library here until the
# program's own target in app/ takes them).
add_library(divchain_form STATIC ${PROJECT_SOURCE_DIR}/app/DivchainOptions.cpp
                                 ${PROJECT_SOURCE_DIR}/app/DivchainOutput.cpp)
target_link_libraries(divchain_form PUBLIC chainpath)
divpoint_add_test(test_chain_path LIBS chainpath)
divpoint_add_test(test_chain_plan LIBS chainpath)
divpoint_add_test(test_divchain_options LIBS divchain_form)
divpoint_add_test(test_divchain_output LIBS divchain_form)
