# cmake -DROOT=<source root> -P check_system_headers.cmake
# The operating system is reached through base/platform.h alone: a system header of POSIX or of
# Windows is included by base/platform_posix.cpp or base/platform_windows.cpp and by no other
# file of the program (the tests, the benchmarks and the fuzz harnesses may, being tools of this
# machine). A file that includes one elsewhere would not build on the other system.
cmake_policy(SET CMP0057 NEW)
set(folders base data moments schema campaign raster map export crosssection netcdf gui app cli python)
set(allowed base/platform_posix.cpp base/platform_windows.cpp)
set(patterns)
foreach(folder ${folders})
  list(APPEND patterns ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
endforeach()
file(GLOB_RECURSE files RELATIVE ${ROOT} ${patterns})
# POSIX's own headers, and Windows' (the C runtime's io.h, direct.h, process.h and the API's).
set(system_header
  "unistd\\.h|fcntl\\.h|sys/.*|sched\\.h|dirent\\.h|dlfcn\\.h|poll\\.h|pthread\\.h|spawn\\.h|termios\\.h|malloc\\.h|pwd\\.h|grp\\.h"
  "|windows\\.h|winbase\\.h|winnt\\.h|io\\.h|direct\\.h|process\\.h|share\\.h|shellapi\\.h|fileapi\\.h|handleapi\\.h")
string(CONCAT system_header ${system_header})
set(bad "")
foreach(f ${files})
  if(f IN_LIST allowed)
    continue()
  endif()
  file(STRINGS ${ROOT}/${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*<")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*<([^>]*)>.*" "\\1" inc "${line}")
    string(TOLOWER "${inc}" inc_lower)
    if(inc_lower MATCHES "^(${system_header})$")
      string(APPEND bad "  ${f}: #include <${inc}>\n")
    endif()
  endforeach()
endforeach()
if(bad)
  message(FATAL_ERROR "System headers outside the platform layer (base/platform.h):\n${bad}")
endif()
list(LENGTH files n)
message(STATUS "${n} files reach the system through the platform layer")
