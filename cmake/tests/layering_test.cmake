# The layering check on a small tree that breaks each rule once: it must fail and name each.
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${FIXTURE} -DTARGETS=${FIXTURE}/targets.cmake
                        -P ${CHECK}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
string(REGEX REPLACE "[ \n]+" " " output "${output}")
if(result EQUAL 0)
    message(FATAL_ERROR "the check passed a tree that breaks the layering:\n${output}")
endif()
foreach(expected
        "platform/text/text.cpp includes platform/gfx/bitmap.h: a platform layer includes a layer above it"
        "catalog/items.cpp includes platform/gfx/bitmap.h: target catalog does not link gfx"
        "catalog/items.cpp includes catalog/tests/folder.h: code that ships includes test or tool code")
    string(FIND "${output}" "${expected}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "missing \"${expected}\" in:\n${output}")
    endif()
endforeach()
