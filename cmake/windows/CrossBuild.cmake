# What the cross build for Windows (cmake/windows/mingw-w64-x86_64-posix.cmake) needs beyond the
# native one: GoogleTest built from Debian's sources with the same compiler (Debian ships it for
# Linux only), and the MinGW runtime DLLs that every program built here loads.

set(ZELKOVA_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources (Debian: googletest)")
if(BUILD_TESTING)
    if(NOT EXISTS ${ZELKOVA_GOOGLETEST_SOURCE}/CMakeLists.txt)
        message(FATAL_ERROR "GoogleTest's sources are missing from ${ZELKOVA_GOOGLETEST_SOURCE} "
            "(scripts/install-deps.sh installs the googletest package)")
    endif()
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    add_subdirectory(${ZELKOVA_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endif()

# The compiler's own runtime DLLs, for the programs' folders and the packages.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
    OUTPUT_VARIABLE stdcxx_dll OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libgcc_s_seh-1.dll
    OUTPUT_VARIABLE gcc_dll OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libwinpthread-1.dll
    OUTPUT_VARIABLE pthread_dll OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT EXISTS ${pthread_dll})
    find_file(pthread_dll NAMES libwinpthread-1.dll PATHS /usr/${ZELKOVA_MINGW_TRIPLET}/lib NO_DEFAULT_PATH)
endif()
set(ZELKOVA_MINGW_RUNTIME_DLLS ${stdcxx_dll} ${gcc_dll} ${pthread_dll})
foreach(dll IN LISTS ZELKOVA_MINGW_RUNTIME_DLLS)
    if(NOT EXISTS ${dll})
        message(FATAL_ERROR "The MinGW runtime DLL ${dll} is missing (g++-mingw-w64-x86-64-posix)")
    endif()
endforeach()

# Installed for Windows, everything lies in one folder (cmake/windows/Package.cmake).
set(CMAKE_INSTALL_BINDIR . CACHE PATH "Programs and their libraries")
