# Cross build for 64-bit Windows with Debian's MinGW-w64 (POSIX threads
# variant, package g++-mingw-w64-x86-64-posix). Everything is linked
# statically, so the executables need no DLL beyond those of Windows itself.
# Test programs run under Wine through CMake's cross-compiling emulator.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(DIVPOINT_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${DIVPOINT_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${DIVPOINT_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${DIVPOINT_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${DIVPOINT_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C and C++ runtimes and winpthread go into the executable.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)
