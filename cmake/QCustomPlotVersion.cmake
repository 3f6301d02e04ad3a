# QCustomPlot's CMake package carries no version file, so find_package cannot check one: the
# version is read from the QCUSTOMPLOT_VERSION_STR of the header the package's target uses.

# orrimap_require_qcustomplot(MINIMUM): stops the configuration when the header is older.
function(orrimap_require_qcustomplot minimum)
  get_target_property(dirs QCustomPlotQt6::QCustomPlotQt6 INTERFACE_INCLUDE_DIRECTORIES)
  find_file(ORRIMAP_QCUSTOMPLOT_HEADER qcustomplot.h HINTS ${dirs} NO_DEFAULT_PATH)
  if(NOT ORRIMAP_QCUSTOMPLOT_HEADER)
    message(FATAL_ERROR "qcustomplot.h not found in ${dirs}")
  endif()
  file(STRINGS ${ORRIMAP_QCUSTOMPLOT_HEADER} line REGEX "#define QCUSTOMPLOT_VERSION_STR ")
  if(NOT line MATCHES "\"([0-9.]+)\"")
    message(FATAL_ERROR "No QCUSTOMPLOT_VERSION_STR in ${ORRIMAP_QCUSTOMPLOT_HEADER}")
  endif()
  set(found ${CMAKE_MATCH_1})
  if(found VERSION_LESS minimum)
    message(FATAL_ERROR "QCustomPlot ${minimum} or newer is needed; ${ORRIMAP_QCUSTOMPLOT_HEADER} is ${found}")
  endif()
  message(STATUS "QCustomPlot ${found} (${ORRIMAP_QCUSTOMPLOT_HEADER})")
endfunction()
