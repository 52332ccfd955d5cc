# Cross build for 64-bit Windows with mingw-w64 (Debian: g++-mingw-w64-x86-64). The POSIX thread
# model is taken when there is a choice: std::thread and std::mutex need it with GCC 12.
# The tests run under wine when it is installed.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ORFZELK_MINGW_PREFIX x86_64-w64-mingw32)
find_program(CMAKE_CXX_COMPILER NAMES ${ORFZELK_MINGW_PREFIX}-g++-posix ${ORFZELK_MINGW_PREFIX}-g++
             REQUIRED)
find_program(CMAKE_C_COMPILER NAMES ${ORFZELK_MINGW_PREFIX}-gcc-posix ${ORFZELK_MINGW_PREFIX}-gcc)
find_program(CMAKE_RC_COMPILER NAMES ${ORFZELK_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ORFZELK_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Debian's wine starts its 64-bit loader through "wine"; some packagings call it "wine64".
find_program(ORFZELK_WINE NAMES wine wine64 PATHS /usr/lib/wine)
if(ORFZELK_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${ORFZELK_WINE})
endif()
