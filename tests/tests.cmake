# Test programs. Each line registers tests/<name>.cpp with its labels (unit
# or program, and the layer it checks; see tests/CMakeLists.txt).
if(NOT WIN32)  # POSIX layer: signals, /proc, UTF-8 names; Windows: test_platform_win32
  divpoint_add_test(test_platform LABELS unit platform LIBS platform)
  divpoint_add_test(test_safe_replace LABELS unit platform LIBS platform)
endif()
divpoint_add_test(test_myfunc_number LABELS unit myfunc LIBS myfunc
  SLOW "IntegerDigitsOfDrawingMagnitudes")
divpoint_add_test(test_myfunc_text LABELS unit myfunc LIBS myfunc)
divpoint_add_test(test_myfunc_geometry LABELS unit myfunc LIBS myfunc)
divpoint_add_test(test_myfunc_elementary LABELS unit myfunc LIBS myfunc)
# The 113-bit reference is GCC's libquadmath: native GCC build only.
if(NOT WIN32 AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  divpoint_add_test(test_myfunc_elementary_accuracy LABELS unit myfunc LIBS myfunc quadmath
    SLOW "^ElementaryAccuracy\\.")
  # Ten million arguments; a tenth of them under the sanitizers.
  target_compile_definitions(test_myfunc_elementary_accuracy PRIVATE
    DIVPOINT_ELEMENTARY_SCALE=$<IF:$<BOOL:${DIVPOINT_SANITIZE}>,1,10>)
endif()
divpoint_add_test(test_jwwgaibu_data LABELS unit jwwgaibu LIBS jwwgaibu)
divpoint_add_test(test_jwwgaibu_reader LABELS unit jwwgaibu LIBS jwwgaibu)
divpoint_add_test(test_jwwgaibu_reader_bytes LABELS unit jwwgaibu LIBS jwwgaibu
  SLOW "ReadInPiecesAsTheDecodedText")
divpoint_add_test(test_jwwgaibu_output LABELS unit jwwgaibu LIBS jwwgaibu)
divpoint_add_test(test_jwwgaibu_entity LABELS unit jwwgaibu LIBS jwwgaibu)
divpoint_add_test(test_jwwgaibu_store LABELS unit jwwgaibu LIBS jwwgaibu)
divpoint_add_test(test_jwwgaibu_reemit LABELS unit jwwgaibu LIBS jwwgaibu)
divpoint_add_test(test_reemit_program LABELS program tools LIBS platform)
add_dependencies(test_reemit_program reemit)  # runs the program itself
divpoint_add_test(test_unit1_chain LABELS unit app LIBS unit1)
divpoint_add_test(test_unit1_walk LABELS unit app LIBS unit1)
divpoint_add_test(test_unit1_dialog LABELS unit app LIBS unit1)
divpoint_add_test(test_unit1_limits LABELS unit app LIBS unit1)
divpoint_add_test(test_unit1_placement LABELS unit app LIBS window)
if(WIN32)
  divpoint_add_test(test_platform_win32 LABELS unit platform LIBS platform)
  divpoint_add_test(test_safe_replace_win32 LABELS unit platform LIBS platform)
endif()
if(NOT WIN32)  # runs the Linux program through a shell
  divpoint_add_test(test_divpoint_program LABELS program app LIBS platform)
  add_dependencies(test_divpoint_program divpoint)
endif()
if(NOT WIN32)  # bad input and failing file systems, through the Linux program
  divpoint_add_test(test_bad_input LABELS program app LIBS myfunc)
  add_dependencies(test_bad_input divpoint)
  divpoint_add_test(test_failing_fs LABELS program app LIBS platform)
  add_dependencies(test_failing_fs divpoint)
  divpoint_add_test(test_divchain_files LABELS program app LIBS platform)
  add_dependencies(test_divchain_files divchain)
endif()
divpoint_add_test(test_svg_tool LABELS unit tools LIBS runpicture)
divpoint_add_test(test_chain_path LABELS unit chain LIBS chain
  SLOW "EllipseLengthAgainstSimpson|LengthsPointsAndDirectionsMatchTheGeometry|EveryModeOnEveryChain")
divpoint_add_test(test_chain_plan LABELS unit chain LIBS chain)
divpoint_add_test(test_divchain_options LABELS unit app LIBS divchain_form)
divpoint_add_test(test_divchain_output LABELS unit app LIBS divchain_form)
divpoint_add_test(test_divchain_label_text LABELS unit app LIBS divchain_form)
divpoint_add_test(test_divchain_station_marks LABELS unit app LIBS divchain_preview)
if(NOT WIN32)  # --version of the Linux programs, run through a shell
  divpoint_add_test(test_version_option LABELS program app tools LIBS unit1)
  target_compile_definitions(test_version_option PRIVATE
    DIVPOINT_VERSION="${CMAKE_PROJECT_VERSION}")
  add_dependencies(test_version_option divpoint reemit runsvg divchain)
endif()
if(WIN32)  # the version resource and icon of each Windows program, as Windows reads them
  divpoint_add_test(test_version_resource LABELS program app tools LIBS platform version)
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
divpoint_add_test(test_chain_search LABELS unit chain LIBS chain)
divpoint_add_test(test_chain_set LABELS unit chain LIBS chain)
divpoint_add_test(test_divchain_form LABELS unit app LIBS divchain_form)
if(NOT WIN32)  # runs the Linux program through a shell
  divpoint_add_test(test_divchain_program LABELS program app LIBS platform myfunc)
  add_dependencies(test_divchain_program divchain)
endif()
divpoint_add_test(test_divchain_preview LABELS unit app LIBS divchain_preview)
if(NOT WIN32)
  # The bundled examples through their programs against the golden
  # transcripts beside them (examples/NAME/expected-*.txt), and the outputs
  # that README.md, examples/README.md and the guide print against the same
  # transcripts.
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  divpoint_add_command_test(Examples.Runs LABELS program examples
    COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/check_examples.py
            run ${CMAKE_BINARY_DIR})
  divpoint_add_command_test(Examples.PrintedOutputs LABELS program examples
    COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/check_examples.py
            docs)
endif()
if(WIN32)  # the programs import no DLL beyond those of Windows itself
  divpoint_add_command_test(WindowsImports.OnlySystemDlls LABELS program
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows/check-imports.sh
            $<TARGET_FILE:divpoint> $<TARGET_FILE:divchain>
            $<TARGET_FILE:reemit>)
endif()
if(NOT WIN32)  # both Linux programs over drawings far from the origin
  divpoint_add_test(test_survey_coordinates LABELS program app LIBS chain platform)
  add_dependencies(test_survey_coordinates divpoint divchain)
endif()
