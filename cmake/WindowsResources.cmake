# The version resource and the icon of a Windows program.
#
#   divpoint_windows_resources(TARGET "DESCRIPTION")
#
# Adds to the program TARGET a resource file generated from
# cmake/VersionInfo.rc.in: the icon app/icon/divpoint.ico, and a version
# resource with the project's version (FileVersion, ProductVersion and their
# numbers), ProductName "divpoint", the copyright, OriginalFilename (the
# program's file name) and DESCRIPTION as FileDescription (UTF-8; Japanese is
# fine). The program keeps its own resource files (a manifest, dialogs):
# the linker merges them. Each program given here is recorded in the global
# property DIVPOINT_VERSIONED_PROGRAMS and its description in the target
# property DIVPOINT_FILE_DESCRIPTION, so that the test suite checks what
# Windows reads back.
set(DIVPOINT_RC_TEMPLATE ${CMAKE_CURRENT_LIST_DIR}/VersionInfo.rc.in)
set(DIVPOINT_RC_ICON ${PROJECT_SOURCE_DIR}/app/icon/divpoint.ico)
set(DIVPOINT_RC_PRODUCT divpoint)
set(DIVPOINT_RC_COPYRIGHT "Copyright (c) 2026 the divpoint authors")

function(divpoint_windows_resources target description)
  get_target_property(name ${target} OUTPUT_NAME)
  if(NOT name)
    set(name ${target})
  endif()
  set(DIVPOINT_RC_NAME ${name})
  set(DIVPOINT_RC_FILENAME ${name}${CMAKE_EXECUTABLE_SUFFIX})
  set(DIVPOINT_RC_DESCRIPTION ${description})
  set(DIVPOINT_RC_VERSION ${CMAKE_PROJECT_VERSION})
  # The four numbers of the fixed part: major, minor, patch, 0.
  set(DIVPOINT_RC_VERSION_COMMAS
      "${CMAKE_PROJECT_VERSION_MAJOR},${CMAKE_PROJECT_VERSION_MINOR},${CMAKE_PROJECT_VERSION_PATCH},0")
  set(rc ${CMAKE_BINARY_DIR}/generated/${target}_version.rc)
  configure_file(${DIVPOINT_RC_TEMPLATE} ${rc} @ONLY)
  # The icon is read by the resource compiler, which does not report it as a
  # dependency.
  set_source_files_properties(${rc} TARGET_DIRECTORY ${target}
                              PROPERTIES OBJECT_DEPENDS ${DIVPOINT_RC_ICON})
  target_sources(${target} PRIVATE ${rc})
  set_property(TARGET ${target} PROPERTY DIVPOINT_FILE_DESCRIPTION ${description})
  set_property(GLOBAL APPEND PROPERTY DIVPOINT_VERSIONED_PROGRAMS ${target})
endfunction()
