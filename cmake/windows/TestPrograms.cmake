# Lists the test programs of the Windows build in test-programs.txt (one .exe a line) for
# scripts/windows/run-tests.sh, which runs each under Wine once: ctest would start Wine for
# every test case.
function(zelkova_collect_executables directory out)
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    set(found)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "EXECUTABLE")
            list(APPEND found "$<TARGET_FILE:${target}>")
        endif()
    endforeach()
    get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    foreach(subdirectory IN LISTS subdirectories)
        # The stand-ins (fake CAD programs, fake converter) are started by the tests, not tests.
        if(subdirectory MATCHES "/stand_ins$")
            continue()
        endif()
        zelkova_collect_executables(${subdirectory} below)
        list(APPEND found ${below})
    endforeach()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

zelkova_collect_executables(${PROJECT_SOURCE_DIR}/tests test_programs)
list(JOIN test_programs "\n" test_program_lines)
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/test-programs.txt CONTENT "${test_program_lines}\n")
