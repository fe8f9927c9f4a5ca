# Shared part of the mingw-w64 toolchains; the including file sets KORVANE_MINGW_TRIPLE and
# CMAKE_SYSTEM_PROCESSOR. The "-posix" compilers use the POSIX thread model, so std::thread and
# std::mutex work.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${KORVANE_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KORVANE_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${KORVANE_MINGW_TRIPLE}-windres)
# Libraries are looked for in the compiler's own tree and in the folders the caller names in
# CMAKE_FIND_ROOT_PATH (scripts/build-windows.sh: the libraries it builds), never in this system's.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${KORVANE_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Each program is one file that runs alone: the compiler's runtime, the C++ library, the thread
# library and every picture library are linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(ZLIB_USE_STATIC_LIBS ON)
