# Layers the build can see. Every folder of the source is one library (a layer); a layer's
# headers reach its users only through an include folder of its own in the build tree, which
# holds links to that layer's headers and nothing else. A target therefore finds the headers
# of the layers it links, and no others: an include of a layer above (or beside) it does not
# compile. Includes are written from the source root ("data/spectrum_dataset.h"); the check
# run by the tests (cmake/check_includes.cmake) refuses relative ones, which would get round
# the include folders.

# orrimap_layer(NAME FOLDER [SOURCES files...] [USES layers or libraries...])
# Without SOURCES the layer takes every .cpp of FOLDER (not of its subfolders).
function(orrimap_layer name folder)
  cmake_parse_arguments(L "" "" "SOURCES;USES" ${ARGN})
  set(dir ${CMAKE_SOURCE_DIR}/${folder})
  if(NOT L_SOURCES)
    file(GLOB L_SOURCES CONFIGURE_DEPENDS ${dir}/*.cpp)
  endif()
  file(GLOB headers CONFIGURE_DEPENDS ${dir}/*.h)

  set(view ${CMAKE_BINARY_DIR}/layers/${name})
  file(REMOVE_RECURSE ${view})
  file(MAKE_DIRECTORY ${view}/${folder})
  foreach(h ${headers})
    get_filename_component(n ${h} NAME)
    file(CREATE_LINK ${h} ${view}/${folder}/${n} SYMBOLIC)
  endforeach()

  if(L_SOURCES)
    add_library(${name} STATIC ${L_SOURCES} ${headers})
    target_include_directories(${name} PUBLIC ${view})
    target_link_libraries(${name} PUBLIC ${L_USES})
  else()
    add_library(${name} INTERFACE ${headers})
    target_include_directories(${name} INTERFACE ${view})
    target_link_libraries(${name} INTERFACE ${L_USES})
  endif()
endfunction()
