# preview-dump: 0 and a 106 x 106 PNG for a picture, 1 for bytes that are no picture or a
# missing file, 2 for bad arguments.
string(REPLACE "|" ";" emulator "${EMULATOR}")

function(expect_status status)
    execute_process(COMMAND ${emulator} ${TOOL} ${ARGN} RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
    if(NOT result EQUAL status)
        message(FATAL_ERROR "preview-dump ${ARGN}: exit ${result}, expected ${status}")
    endif()
endfunction()

file(REMOVE ${OUT_DIR}/preview.png)
expect_status(0 ${PICTURE} ${OUT_DIR}/preview.png)
# The PNG header's width and height, big-endian, follow the signature and "IHDR".
file(READ ${OUT_DIR}/preview.png header LIMIT 24 HEX)
string(SUBSTRING "${header}" 32 16 size)
if(NOT size STREQUAL "0000006a0000006a")
    message(FATAL_ERROR "the preview is not 106 x 106: ${size}")
endif()
expect_status(1 ${NOT_A_PICTURE} ${OUT_DIR}/none.png)
expect_status(1 ${OUT_DIR}/missing-file ${OUT_DIR}/none.png)
expect_status(2)
expect_status(2 ${PICTURE})
