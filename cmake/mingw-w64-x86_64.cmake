# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (posix threads
# variant: std::thread and GoogleTest's threading need winpthreads).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# The libraries that scripts/mingw-libraries built from Debian's sources, each
# in its own prefix (TAVINKO_MINGW_PREFIXES, a list), are found as if they were
# in the mingw sysroot: find_package(SQLite3), find_library, pkg-config.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TAVINKO_MINGW_PREFIXES)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${TAVINKO_MINGW_PREFIXES})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# libgcc, libstdc++ and winpthread linked in, so that no DLL is missing
# when an executable runs elsewhere (under Wine, say).
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Lets CTest and test discovery run the executables.
find_program(TAVINKO_WINE NAMES wine64 wine)
if(TAVINKO_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TAVINKO_WINE})
endif()
