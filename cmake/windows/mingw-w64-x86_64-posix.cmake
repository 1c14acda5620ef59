# Cross-compiling for Windows x86-64 with Debian's MinGW-w64 compiler in its posix thread model
# (package g++-mingw-w64-x86-64-posix): the win32 model of this GCC has no std::thread.
# Qt for Windows is named by CMAKE_PREFIX_PATH; its host tools (moc, uic, rcc) are Debian's own,
# named by QT_HOST_PATH (scripts/windows/build.sh passes both).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZELKOVA_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZELKOVA_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZELKOVA_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${ZELKOVA_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ZELKOVA_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Qt's package files lie outside the MinGW root.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# Programs built here run under Wine on this machine (try_run, test discovery).
find_program(ZELKOVA_WINE_PROGRAM wine)
if(ZELKOVA_WINE_PROGRAM)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${ZELKOVA_WINE_PROGRAM})
endif()
