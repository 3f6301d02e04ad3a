# What `cmake --install` puts in place on Windows, and an installer made by CPack's NSIS
# generator. Untested here (no Qt for Windows on this machine): the Windows build that first
# makes the viewer must check it (README, Install).
#
#   <prefix>/orrimap.exe, orrimap-cli.exe, orrimap-render.exe   the programs side by side (the
#                                                               CLI finds its helper beside it)
#   <prefix>/Qt6*.dll, platforms/, ...                          windeployqt's copy of Qt
#   <prefix>/samples/kemro.tl                                   not yet: written by orrimap-cli
#                                                               synth on Linux builds only
install(TARGETS orrimap-cli RUNTIME DESTINATION .)
if(NOT ORRIMAP_GUI)
  return()
endif()
install(TARGETS orrimap orrimap-render RUNTIME DESTINATION .)

# Qt's libraries and plugins beside the programs: windeployqt, from the Qt found.
get_target_property(qmake Qt6::qmake IMPORTED_LOCATION)
get_filename_component(qt_bin ${qmake} DIRECTORY)
find_program(ORRIMAP_WINDEPLOYQT windeployqt HINTS ${qt_bin} REQUIRED)
install(CODE "
  execute_process(COMMAND \"${ORRIMAP_WINDEPLOYQT}\" --release --no-translations --no-system-d3d-compiler
    --dir \"\${CMAKE_INSTALL_PREFIX}\" \"\${CMAKE_INSTALL_PREFIX}/orrimap.exe\" \"\${CMAKE_INSTALL_PREFIX}/orrimap-render.exe\"
    COMMAND_ERROR_IS_FATAL ANY)
")

# The installer: a menu entry, and .tl files opened in the viewer from the Explorer.
set(CPACK_GENERATOR NSIS)
set(CPACK_PACKAGE_NAME ORRIMAP)
set(CPACK_PACKAGE_VENDOR "ORRIMAP")
set(CPACK_PACKAGE_INSTALL_DIRECTORY ORRIMAP)
set(CPACK_PACKAGE_EXECUTABLES orrimap ORRIMAP)
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "
  WriteRegStr HKCR '.tl' '' 'ORRIMAP.Spectrum'
  WriteRegStr HKCR 'ORRIMAP.Spectrum' '' 'ORRIMAP spectrum file'
  WriteRegStr HKCR 'ORRIMAP.Spectrum\\\\shell\\\\open\\\\command' '' '\\\"$INSTDIR\\\\orrimap.exe\\\" \\\"%1\\\"'
")
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "
  DeleteRegKey HKCR 'ORRIMAP.Spectrum'
  DeleteRegKey HKCR '.tl'
")
include(CPack)
