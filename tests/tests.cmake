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
divpoint_add_test(test_jwwgaibu_reader_bytes LIBS jwwgaibu)
divpoint_add_test(test_jwwgaibu_output LIBS jwwgaibu)
divpoint_add_test(test_jwwgaibu_entity LIBS jwwgaibu)
divpoint_add_test(test_jwwgaibu_store LIBS jwwgaibu)
divpoint_add_test(test_jwwgaibu_reemit LIBS jwwgaibu)
divpoint_add_test(test_reemit_program LIBS platform)
add_dependencies(test_reemit_program reemit)  # runs the program itself
divpoint_add_test(test_unit1_chain LIBS unit1)
divpoint_add_test(test_unit1_walk LIBS unit1)
divpoint_add_test(test_unit1_dialog LIBS unit1)
divpoint_add_test(test_unit1_limits LIBS unit1)
divpoint_add_test(test_unit1_placement LIBS unit1)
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
if(NOT WIN32)  # --version of the Linux programs, run through a shell
  divpoint_add_test(test_version_option LIBS unit1)
  target_compile_definitions(test_version_option PRIVATE
    DIVPOINT_VERSION="${CMAKE_PROJECT_VERSION}")
  add_dependencies(test_version_option divpoint reemit runsvg divchain)
endif()
if(WIN32)  # the version resource and icon of each Windows program, as Windows reads them
  divpoint_add_test(test_version_resource LIBS platform version)
  get_property(versioned GLOBAL PROPERTY DIVPOINT_VERSIONED_PROGRAMS)
  set(programs "")
  foreach(program IN LISTS versioned)
    get_property(description TARGET ${program} PROPERTY DIVPOINT_FILE_DESCRIPTION)
    string(APPEND programs "    {\"$<TARGET_FILE:${program}>\", \"$<TARGET_FILE_NAME:${program}>\",\n"
                           "     u8\"${description}\"},\n")
  endforeach()
  file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/generated/version_resource_programs.inc
       CONTENT "${programs}")
  target_include_directories(test_version_resource PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/generated)
  target_compile_definitions(test_version_resource PRIVATE UNICODE _UNICODE
    DIVPOINT_VERSION="${CMAKE_PROJECT_VERSION}"
    DIVPOINT_ICON="${PROJECT_SOURCE_DIR}/app/icon/divpoint.ico")
  add_dependencies(test_version_resource ${versioned})
endif()
divpoint_add_test(test_chain_search LIBS chain)
divpoint_add_test(test_divchain_form LIBS divchain_form)
if(NOT WIN32)  # runs the Linux program through a shell
  divpoint_add_test(test_divchain_program LIBS platform myfunc)
  add_dependencies(test_divchain_program divchain)
endif()
divpoint_add_test(test_divchain_preview LIBS divchain_preview)
