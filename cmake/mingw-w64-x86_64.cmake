# Cross-builds for 64-bit Windows with Debian's MinGW-w64 compilers, the flavour
# with POSIX threads (std::thread and std::mutex need it).
#
# The target's libraries are searched in Debian's MinGW root and in the prefix
# that scripts/windows-deps.sh installs the cross-built image libraries into
# (ZELTA_WINDOWS_DEPS in the environment). The framework's CMake package is a
# host package: give its folder as JUCE_DIR.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZELTA_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZELTA_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZELTA_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${ZELTA_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ZELTA_MINGW_TRIPLE})
if(DEFINED ENV{ZELTA_WINDOWS_DEPS})
    list(PREPEND CMAKE_FIND_ROOT_PATH $ENV{ZELTA_WINDOWS_DEPS})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
