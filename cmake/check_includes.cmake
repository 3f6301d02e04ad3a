# cmake -DROOT=<source root> -P check_includes.cmake
# Every include of our own is written from the source root ("map/palette.h") and names a file
# that is there. A relative include ("../map/palette.h", or "ui/TMainChart.h" from map/) would
# be found beside the including file and so get round the layers' include folders.
set(folders base data moments schema campaign raster map export crosssection netcdf gui app cli python)
file(GLOB_RECURSE files RELATIVE ${ROOT}
  ${ROOT}/base/*.h ${ROOT}/base/*.cpp ${ROOT}/data/*.h ${ROOT}/data/*.cpp
  ${ROOT}/moments/*.h ${ROOT}/moments/*.cpp ${ROOT}/schema/*.h ${ROOT}/schema/*.cpp
  ${ROOT}/campaign/*.h ${ROOT}/campaign/*.cpp
  ${ROOT}/raster/*.h ${ROOT}/raster/*.cpp ${ROOT}/map/*.h ${ROOT}/map/*.cpp ${ROOT}/export/*.h ${ROOT}/export/*.cpp
  ${ROOT}/crosssection/*.h ${ROOT}/crosssection/*.cpp ${ROOT}/netcdf/*.h ${ROOT}/netcdf/*.cpp
  ${ROOT}/gui/*.h ${ROOT}/gui/*.cpp
  ${ROOT}/app/*.h ${ROOT}/app/*.cpp ${ROOT}/cli/*.h ${ROOT}/cli/*.cpp
  ${ROOT}/python/*.h ${ROOT}/python/*.cpp)
set(bad "")
foreach(f ${files})
  file(STRINGS ${ROOT}/${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" inc "${line}")
    string(REGEX MATCH "^[^/]+" first "${inc}")
    list(FIND folders "${first}" known)
    if(known EQUAL -1 OR inc MATCHES "\\.\\./" OR NOT EXISTS ${ROOT}/${inc})
      string(APPEND bad "  ${f}: #include \"${inc}\"\n")
    endif()
  endforeach()
endforeach()
if(bad)
  message(FATAL_ERROR "Includes not written from the source root:\n${bad}")
endif()
list(LENGTH files n)
message(STATUS "${n} files include from the source root")
