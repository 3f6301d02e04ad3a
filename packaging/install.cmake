# What `cmake --install` puts in place: the programs, the desktop entry, the icon, the file type,
# the AppStream metainfo, the manual pages, bash completion and the sample file. Included from
# the top CMakeLists.txt after the targets exist; paths follow GNUInstallDirs.
include(GNUInstallDirs)

# One name for the desktop entry, the metainfo and the icon; the file type of spectrum files.
set(ORRIMAP_APP_ID org.example.orrimap)
set(ORRIMAP_MIME_TYPE application/x-orrimap-spectrum)
set(ORRIMAP_RELEASE_DATE 2026-12-16)
set(ORRIMAP_HOMEPAGE "https://orrimap.example.org" CACHE STRING
  "Home page of the project; the AppStream screenshot is <home page>/docs/screenshot-main.png")

set(pkg ${CMAKE_SOURCE_DIR}/packaging)
set(out ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${out})

# --- Programs. orrimap-cli render execs orrimap-render, which it looks for beside itself and
# then in <prefix>/libexec/orrimap.
install(TARGETS orrimap-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# orrimap-cli convert execs orrimap-convert, found the same way.
install(TARGETS orrimap-convert RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/orrimap)
if(NOT CMAKE_INSTALL_LIBEXECDIR STREQUAL "libexec")
  message(WARNING "orrimap-cli looks for orrimap-render in <prefix>/libexec/orrimap, "
    "not in CMAKE_INSTALL_LIBEXECDIR=${CMAKE_INSTALL_LIBEXECDIR}: orrimap-cli render will not find it")
endif()

# --- The sample file, written by the companion itself so that no binary file lives in the tree.
set(sample ${out}/samples/kemro.tl)
add_custom_command(OUTPUT ${sample}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${out}/samples
  COMMAND orrimap-cli synth --nsets 15 --nhts 15 --header --force -o ${sample}
  DEPENDS orrimap-cli
  COMMENT "Writing the sample file kemro.tl"
  VERBATIM)
add_custom_target(orrimap_sample ALL DEPENDS ${sample})
install(FILES ${sample} DESTINATION ${CMAKE_INSTALL_DATADIR}/orrimap/samples)

# --- Manual pages, from the programs' own --help by help2man (compressed, as man finds them).
find_program(HELP2MAN help2man REQUIRED)
find_program(GZIP gzip REQUIRED)
# orrimap_man_page(PROGRAM TARGET SUMMARY [SUBCOMMANDS...])
function(orrimap_man_page program target summary)
  set(page ${out}/man/${program}.1.gz)
  add_custom_command(OUTPUT ${page}
    COMMAND ${CMAKE_COMMAND} -DHELP2MAN=${HELP2MAN} -DGZIP=${GZIP} -DPROGRAM=$<TARGET_FILE:${target}>
      "-DSUMMARY=${summary}" -DINCLUDE=${pkg}/man/${program}.h2m "-DSUBCOMMANDS=${ARGN}" -DOUTPUT=${page}
      -P ${pkg}/man/make_man_page.cmake
    DEPENDS ${target} ${pkg}/man/${program}.h2m ${pkg}/man/make_man_page.cmake
    COMMENT "Writing the manual page ${program}.1"
    VERBATIM)
  add_custom_target(orrimap_man_${target} ALL DEPENDS ${page})
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
orrimap_man_page(orrimap-cli orrimap-cli "command-line companion of the ORRIMAP spectrum data viewer"
  info export render convert synth)

install(FILES ${pkg}/completion/orrimap-cli DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

if(NOT ORRIMAP_GUI)
  return()
endif()

install(TARGETS orrimap RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The viewer starts with the sample: the installed one, found from <prefix>/bin, or, run from
# this build tree (its window tests too), the one just written (app/start_file.h).
set_source_files_properties(${CMAKE_SOURCE_DIR}/app/ui/ViewerStartFile.cpp PROPERTIES COMPILE_DEFINITIONS
  "ORRIMAP_BUILD_TREE=\"${CMAKE_BINARY_DIR}\";ORRIMAP_BUILD_SAMPLE=\"${sample}\"")
add_dependencies(orrimap orrimap_sample)
if(TARGET orrimap_gui_app_tests)
  add_dependencies(orrimap_gui_app_tests orrimap_sample)
endif()
install(TARGETS orrimap-render RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/orrimap)
orrimap_man_page(orrimap orrimap "viewer of spectrum data files as intensity maps")

# --- Desktop entry, file type and metainfo.
configure_file(${pkg}/orrimap.desktop.in ${out}/${ORRIMAP_APP_ID}.desktop @ONLY)
configure_file(${pkg}/orrimap-mime.xml.in ${out}/${ORRIMAP_APP_ID}.xml @ONLY)
configure_file(${pkg}/orrimap.metainfo.xml.in ${out}/${ORRIMAP_APP_ID}.metainfo.xml @ONLY)
install(FILES ${out}/${ORRIMAP_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${out}/${ORRIMAP_APP_ID}.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${out}/${ORRIMAP_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# --- The icon in the hicolor theme: the SVG, and PNGs drawn from it by rsvg-convert.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
set(svg ${pkg}/icons/orrimap.svg)
install(FILES ${svg} DESTINATION ${icons}/scalable/apps RENAME ${ORRIMAP_APP_ID}.svg)
set(pngs)
foreach(size 16 24 32 48 64 128 256)
  set(png ${out}/icons/${size}/${ORRIMAP_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out}/icons/${size}
    COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${svg}
    DEPENDS ${svg}
    VERBATIM)
  list(APPEND pngs ${png})
  install(FILES ${png} DESTINATION ${icons}/${size}x${size}/apps)
endforeach()
add_custom_target(orrimap_icons ALL DEPENDS ${pngs})
