# Test helpers shared by every folder.
#
#   brisomel_native_test(NAME SOURCES ... [LIBS ...])
#       GoogleTest program for the portable code, built and run natively only.
#   brisomel_wine_test(NAME SOURCES ... [LIBS ...] [ARGS ...] [GUI] [TIMEOUT s] [DESKTOP 2])
#       GoogleTest program built for Windows and run under wine64 in one of the build tree's
#       two private Wine environments (each its own prefix, wineserver and Xvfb display), with
#       ARGS after its own. GUI tests of one environment share its desktop, so they never run at
#       once; those of the two run side by side under `ctest -j2`. Its results, skipped cases
#       included, land in gtest-results/NAME.xml in the build tree (CTest sees one test per
#       program).
#   brisomel_fuzz_target(NAME SOURCES ... [LIBS ...] [SECONDS s] [CORPUS dir])
#       libFuzzer target (BRISOMEL_FUZZ builds only), run for a bounded time as a test.
#   brisomel_wine_script_test(NAME COMMAND ... [GUI] [TIMEOUT s])
#       Any command that drives Windows programs under Wine (it finds the environment
#       through BRISOMEL_WINE_DIR and cmake/wine-run.sh).

set(BRISOMEL_WINE_DIR ${CMAKE_BINARY_DIR}/wine)
# The second environment always draws on a display of its own, even when a developer's display
# is given to the first: two tests on one desktop would take each other's focus.
set(BRISOMEL_WINE_DIR_2 ${CMAKE_BINARY_DIR}/wine-2)
# The Wine tests run Wine as the programs' users run Windows: Russian locale, code page 1251,
# Wine's own fonts, "Да" and "Нет" in message boxes.
set(BRISOMEL_WINE_LOCALE ru_RU.UTF-8)

if(CMAKE_SYSTEM_NAME STREQUAL "Windows" AND NOT TARGET gtest)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

    foreach(desktop "" 2)
        set(dir ${BRISOMEL_WINE_DIR})
        set(display)
        if(desktop)
            set(dir ${BRISOMEL_WINE_DIR_2})
            set(display "DISPLAY=")
        endif()
        add_test(NAME wine.start${desktop} COMMAND ${CMAKE_SOURCE_DIR}/cmake/wine-env.sh start ${dir})
        add_test(NAME wine.stop${desktop} COMMAND ${CMAKE_SOURCE_DIR}/cmake/wine-env.sh stop ${dir})
        set_tests_properties(wine.start${desktop} PROPERTIES FIXTURES_SETUP wine${desktop} TIMEOUT 300
            ENVIRONMENT "BRISOMEL_WINE_LOCALE=${BRISOMEL_WINE_LOCALE};${display}")
        set_tests_properties(wine.stop${desktop} PROPERTIES FIXTURES_CLEANUP wine${desktop})
    endforeach()
elseif(NOT CMAKE_SYSTEM_NAME STREQUAL "Windows" AND NOT BRISOMEL_FUZZ)
    find_package(GTest REQUIRED)
    include(GoogleTest)
endif()

# Both forms of a Wine test: the running Wine environment (the first unless DESKTOP 2) and its
# variables, a time limit (300 s unless TIMEOUT is given) and, for a test that uses the desktop
# (GUI), that desktop's lock.
function(_brisomel_wine_test name)
    if(NOT CMAKE_SYSTEM_NAME STREQUAL "Windows")
        return()
    endif()
    cmake_parse_arguments(T "GUI" "TIMEOUT;DESKTOP" "SOURCES;LIBS;ARGS;COMMAND" ${ARGN})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 300)
    endif()
    set(dir ${BRISOMEL_WINE_DIR})
    set(desktop)
    if(T_DESKTOP STREQUAL "2")
        set(dir ${BRISOMEL_WINE_DIR_2})
        set(desktop 2)
    elseif(T_DESKTOP)
        message(FATAL_ERROR "${name}: DESKTOP is 2 or not given")
    endif()
    if(T_SOURCES)
        add_executable(${name} ${T_SOURCES})
        target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main)
        # Z: is the Unix root in every Wine prefix.
        set(T_COMMAND ${name} --gtest_color=no
            --gtest_output=xml:Z:${CMAKE_BINARY_DIR}/gtest-results/${name}.xml ${T_ARGS})
    endif()
    add_test(NAME ${name} COMMAND ${T_COMMAND})
    set_tests_properties(${name} PROPERTIES
        FIXTURES_REQUIRED wine${desktop}
        TIMEOUT ${T_TIMEOUT}
        ENVIRONMENT "BRISOMEL_WINE_DIR=${dir};BRISOMEL_WINE_LOCALE=${BRISOMEL_WINE_LOCALE};BRISOMEL_SOURCE_DIR=${CMAKE_SOURCE_DIR};BRISOMEL_BINARY_DIR=${CMAKE_BINARY_DIR}")
    if(T_GUI)
        set_tests_properties(${name} PROPERTIES RESOURCE_LOCK desktop${desktop})
    endif()
endfunction()

function(brisomel_native_test name)
    if(CMAKE_SYSTEM_NAME STREQUAL "Windows" OR BRISOMEL_FUZZ)
        return()
    endif()
    cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main)
    gtest_discover_tests(${name} TEST_PREFIX "${name}." DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "BRISOMEL_SOURCE_DIR=${CMAKE_SOURCE_DIR};BRISOMEL_BINARY_DIR=${CMAKE_BINARY_DIR}")
endfunction()

function(brisomel_wine_test name)
    _brisomel_wine_test(${name} ${ARGN})
endfunction()

function(brisomel_wine_script_test name)
    _brisomel_wine_test(${name} ${ARGN})
endfunction()

function(brisomel_fuzz_target name)
    if(NOT BRISOMEL_FUZZ)
        return()
    endif()
    cmake_parse_arguments(T "" "SECONDS;CORPUS" "SOURCES;LIBS" ${ARGN})
    if(NOT T_SECONDS)
        set(T_SECONDS 60)
    endif()
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS})
    # Undefined behaviour ends the run as a crash does; a report alone would let the test pass.
    set(sanitizers -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all)
    target_compile_options(${name} PRIVATE ${sanitizers})
    target_link_options(${name} PRIVATE ${sanitizers})
    set(work ${CMAKE_BINARY_DIR}/fuzz-corpus/${name})
    file(MAKE_DIRECTORY ${work})
    add_test(NAME ${name} COMMAND ${name} -max_total_time=${T_SECONDS} -seed=1 -rss_limit_mb=2048 ${work} ${T_CORPUS})
    set_tests_properties(${name} PROPERTIES TIMEOUT ${T_SECONDS}0)
endfunction()
