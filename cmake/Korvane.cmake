# Project-wide helpers: every target of ours gets the same warnings and output folder.

function(korvane_settings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
                                             $<$<BOOL:${KORVANE_WERROR}>:-Werror>)
    # GCC 12 at -O3 takes the standard library's own "text" + string for an overlapping copy, all
    # over the tests (a compiler fault, gone in GCC 13); other compilers keep the warning.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        target_compile_options(${target} PRIVATE -Wno-restrict)
    endif()
    target_compile_features(${target} PUBLIC cxx_std_20)
    # The C++ runtime's thread-exit order, mended in platform/win32/thread_exit_order.cpp.
    get_target_property(type ${target} TYPE)
    if(WIN32 AND type STREQUAL "EXECUTABLE")
        target_link_libraries(${target} PRIVATE thread_exit_order)
    endif()
endfunction()

# korvane_library(name SOURCES a.cpp ... DEPS lib ...)
function(korvane_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    korvane_settings(${name})
endfunction()

# korvane_test(name SOURCES a_test.cpp ... DEPS lib ...): a GoogleTest executable run by CTest.
function(korvane_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
    korvane_settings(${name})
    # Listing the tests may start Wine (the Windows build), which takes a while on a busy machine.
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                         PROPERTIES ENVIRONMENT "KORVANE_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# korvane_fuzzer(name SOURCES a_fuzz.cpp DEPS lib ...): built only with -DKORVANE_FUZZ=ON (clang).
function(korvane_fuzzer name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    if(NOT KORVANE_FUZZ)
        return()
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    korvane_settings(${name})
    set_property(GLOBAL APPEND PROPERTY KORVANE_FUZZERS ${name})
endfunction()

# korvane_benchmark(name SOURCES a_bench.cpp DEPS lib ...): built, never run by CTest.
function(korvane_benchmark name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    if(NOT KORVANE_BENCH)
        return()
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
    korvane_settings(${name})
endfunction()

# Adds every subfolder that has a CMakeLists.txt: one tool, benchmark or fuzzer each.
function(korvane_add_subfolders)
    file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
    foreach(child ${children})
        if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
            add_subdirectory(${child})
        endif()
    endforeach()
endfunction()

# korvane_unicode_arguments(target): on Windows the program starts at wmain, whose arguments are
# UTF-16; the narrow ones are in the system's code page and lose what it cannot spell.
function(korvane_unicode_arguments target)
    if(WIN32)
        target_link_options(${target} PRIVATE -municode)
    endif()
endfunction()
