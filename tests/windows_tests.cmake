# The tests of the Windows build (scripts/windows), run under Wine: the programs of the logic's
# layers, less the files that build POSIX's places (FIFOs, sockets, a full tmpfs, file modes,
# symbolic links) or start orrimap-cli by fork and exec; what those prove of the CLI on Windows,
# the table test CliWindowsEqualsLinux proves against the Linux CLI, run by scripts/windows.
set(posix_only
  base/safe_file_test.cpp
  data/spectrum_reader_failures_test.cpp
  export/export_file_test.cpp
  app/start_file_test.cpp)
set(core GTest::gtest GTest::gtest_main)

# orrimap_add_windows_tests(NAME FOLDER LIBS...)
function(orrimap_add_windows_tests name folder)
  file(GLOB sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  set(kept "")
  foreach(s ${sources})
    if(NOT s IN_LIST posix_only AND NOT s MATCHES "^cli/(cli_.*|run_cli)\\.cpp$")
      list(APPEND kept ${CMAKE_CURRENT_SOURCE_DIR}/${s})
    endif()
  endforeach()
  add_executable(${name} ${kept})
  target_link_libraries(${name} PRIVATE ${ARGN})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 300 DISCOVERY_MODE PRE_TEST)
endfunction()

orrimap_add_windows_tests(orrimap_base_tests base orrimap_base orrimap_test_support ${core})
orrimap_add_windows_tests(orrimap_data_tests data orrimap_data orrimap_data_test_support ${core})
orrimap_add_windows_tests(orrimap_moments_tests moments orrimap_moments orrimap_data_test_support ${core})
orrimap_add_windows_tests(orrimap_campaign_tests campaign orrimap_campaign orrimap_data_test_support ${core})
orrimap_add_windows_tests(orrimap_raster_tests raster orrimap_raster ${core})
orrimap_add_windows_tests(orrimap_map_tests map orrimap_map orrimap_data_test_support ${core})
orrimap_add_windows_tests(orrimap_crosssection_tests crosssection orrimap_crosssection orrimap_data_test_support ${core})
orrimap_add_windows_tests(orrimap_export_tests export orrimap_export orrimap_data_test_support ${core})
orrimap_add_windows_tests(orrimap_app_tests app orrimap_app orrimap_data_test_support ${core})
orrimap_add_windows_tests(orrimap_cli_tests cli orrimap_cli orrimap_data_test_support ${core})
