# Lists the test programs of the Windows build in test-programs.txt (one .exe a line) for
# scripts/windows/run-tests.sh, which runs each under Wine once: ctest would start Wine for
# every test case.
function(zelkova_collect_executables directory out)
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    set(found)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        # The search window's test programs pass under Wine but now and then (about one run in
        # five to ten) do not end: the main thread, the only one left, stops in the process's
        # exit after Qt's teardown. The main window's own test programs end every time.
        if(type STREQUAL "EXECUTABLE" AND NOT target MATCHES "^(search_window_test|main_form_search_test)$")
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
