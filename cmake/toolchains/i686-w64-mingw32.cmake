# 32-bit Windows with mingw-w64 (Debian: g++-mingw-w64-i686-posix). Large-address-aware, so the
# program may use up to 4 GB on a 64-bit Windows.
set(KORVANE_MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -Wl,--large-address-aware")
