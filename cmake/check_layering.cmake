# The layering check (ctest "layering"): every file's quoted includes must stay within what its
# target may use. Run as: cmake -DSOURCE_DIR=... -DTARGETS=.../layering_targets.cmake -P this.
#
# - A file includes only headers of its own target and of the targets it links.
# - platform/* are strict layers: each uses only those before it in `platform_layers`, and
#   nothing of the program, its tools or tests.
# - Code that ships never includes test or tool code.

cmake_minimum_required(VERSION 3.25)

set(platform_layers text files win32 gfx display runtime kit)

include(${TARGETS})
set(faults)
foreach(header ${unowned})
    list(APPEND faults "no target owns ${header}: list it in its target's SOURCES")
endforeach()

function(is_test_or_tool path out)
    if(path MATCHES "(^|/)(tests|testing)/" OR path MATCHES "^(tools|bench|fuzz|program_tests|realwindow)/")
        set(${out} TRUE PARENT_SCOPE)
    else()
        set(${out} FALSE PARENT_SCOPE)
    endif()
endfunction()

function(platform_layer path out)
    set(layer -1)
    if(path MATCHES "^platform/([^/]+)/")
        list(FIND platform_layers ${CMAKE_MATCH_1} layer)
    endif()
    set(${out} ${layer} PARENT_SCOPE)
endfunction()

# The include as a path from the project root: beside the including file first, then from the
# root; empty for a header outside the tree (system or generated).
function(resolve_include file included out)
    cmake_path(GET file PARENT_PATH folder)
    set(result "")
    if(folder AND EXISTS ${SOURCE_DIR}/${folder}/${included})
        set(result ${folder}/${included})
    elseif(EXISTS ${SOURCE_DIR}/${included})
        set(result ${included})
    endif()
    cmake_path(NORMAL_PATH result)
    set(${out} ${result} PARENT_SCOPE)
endfunction()

# Why `file` may not include `header`, or nothing.
function(include_fault file header out)
    set(fault "")
    set(owner ${owner_${file}})
    set(header_owner ${owner_${header}})
    is_test_or_tool(${file} file_is_test)
    is_test_or_tool(${header} header_is_test)
    platform_layer(${file} file_layer)
    platform_layer(${header} header_layer)
    if(NOT file_is_test AND header_is_test)
        set(fault "code that ships includes test or tool code")
    elseif(file_layer GREATER -1 AND header_layer EQUAL -1)
        set(fault "a platform layer includes the program or its tools")
    elseif(file_layer GREATER -1 AND header_layer GREATER file_layer)
        set(fault "a platform layer includes a layer above it")
    elseif(NOT header_owner IN_LIST uses_${owner})
        set(fault "target ${owner} does not link ${header_owner}")
    endif()
    set(${out} "${fault}" PARENT_SCOPE)
endfunction()

foreach(file ${checked_files})
    file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${lines})
        string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" included "${line}")
        resolve_include(${file} ${included} header)
        if(NOT header OR header IN_LIST unowned)
            continue()
        endif()
        include_fault(${file} ${header} fault)
        if(fault)
            list(APPEND faults "${file} includes ${included}: ${fault}")
        endif()
    endforeach()
endforeach()

if(faults)
    list(JOIN faults "\n" report)
    message(FATAL_ERROR "Includes that break the layering:\n${report}")
endif()
list(LENGTH checked_files count)
message(STATUS "Layering holds in ${count} files")
