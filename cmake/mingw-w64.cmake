# Toolchain of the Windows build (scripts/windows): Debian's MinGW-w64 cross compiler with POSIX
# threads (std::jthread), everything linked statically so that the programs need no DLL beside
# them, and Wine to run what the build runs (the tests' listing).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
# The target's libraries and packages only: the cross compiler's own, and what scripts/windows
# builds into ORRIMAP_WINDOWS_PREFIX (GoogleTest).
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${ORRIMAP_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(ORRIMAP_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
  if(ORRIMAP_WINE64)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${ORRIMAP_WINE64})
  endif()
endif()
