# The Debian package, made by `cpack -G DEB` in a build folder (scripts/package does it): what
# `cmake --install` puts in place, under /usr, with its dependencies found by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orrimap)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The ORRIMAP developers")
set(CPACK_PACKAGE_CONTACT "ORRIMAP maintainers <maintainers@orrimap.example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "viewer of spectrum data files as intensity maps")
set(CPACK_PACKAGE_DESCRIPTION
  "ORRIMAP shows the spectrum data recorded by the Pelorin observing experiment as an intensity
map (256 frequency points for each height of each data set) with a colour bar, a cross-section
plot of any record, printing, copying and export to ASCII files.

orrimap-cli, its command-line companion, prints what a load finds, writes the ASCII export,
draws the map as PNG, SVG or PDF and writes synthetic spectrum files, for batch work on many
files and without a display. A sample spectrum file comes with the package.")

set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CPACK_PACKAGE_CONTACT})
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${ORRIMAP_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
