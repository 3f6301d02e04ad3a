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
if(ORRIMAP_PYTHON_BUILT)
  string(APPEND CPACK_PACKAGE_DESCRIPTION "

The Python module orrimap loads spectrum files into numpy arrays and computes their spectral
moments; its xarray backend opens them as data sets, lazily, so that xarray.open_mfdataset
spreads a campaign over a Dask cluster.")
endif()

set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CPACK_PACKAGE_CONTACT})
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${ORRIMAP_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The Python module is built for one version of Python (its file name says which), and gives
# numpy arrays; xarray and Dask are needed for the backend only.
if(ORRIMAP_PYTHON_BUILT)
  string(REPLACE "." ";" python_version "${ORRIMAP_PYTHON_VERSION}")
  list(GET python_version 0 python_major)
  list(GET python_version 1 python_minor)
  math(EXPR python_next "${python_minor} + 1")
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "python3 (>= ${ORRIMAP_PYTHON_VERSION}), python3 (<< ${python_major}.${python_next}), python3-numpy")
  set(CPACK_DEBIAN_PACKAGE_SUGGESTS "python3-xarray, python3-dask, python3-distributed")
  set(ORRIMAP_PYTHON_PACKAGE_DIR ${CPACK_PACKAGING_INSTALL_PREFIX}/${ORRIMAP_PYTHON_INSTALL_DIR}/orrimap)
  set(prerm ${CMAKE_BINARY_DIR}/packaging/debian/prerm)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/debian/prerm.in ${prerm} @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${prerm})
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
