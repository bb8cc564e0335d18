# Test programs. Each line registers tests/<name>.cpp.
if(NOT WIN32)  # POSIX layer: signals, /proc, UTF-8 names; Windows: test_platform_win32
  divpoint_add_test(test_platform LIBS platform)
endif()
divpoint_add_test(test_myfunc_number LIBS myfunc)
divpoint_add_test(test_myfunc_text LIBS myfunc)
divpoint_add_test(test_myfunc_geometry LIBS myfunc)
divpoint_add_test(test_myfunc_elementary LIBS myfunc)
# The 113-bit reference is GCC's libquadmath: native GCC build only.
if(NOT WIN32 AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  divpoint_add_test(test_myfunc_elementary_accuracy LIBS myfunc quadmath)
  # Ten million arguments; a tenth of them under the sanitizers.
  target_compile_definitions(test_myfunc_elementary_accuracy PRIVATE
    DIVPOINT_ELEMENTARY_SCALE=$<IF:$<BOOL:${DIVPOINT_SANITIZE}>,1,10>)
endif()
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
divpoint_add_test(test_svg_tool LIBS runpicture)
divpoint_add_test(test_chain_path LIBS chain)
divpoint_add_test(test_chain_plan LIBS chain)
divpoint_add_test(test_divchain_options LIBS divchain_form)
divpoint_add_test(test_divchain_output LIBS divchain_form)
