# Layers the build can see. Every folder of the source is one library (a layer); a layer's
# headers reach its users only through an include folder of its own in the build tree, which
# holds links to that layer's headers and nothing else. A target therefore finds the headers
# of the layers it links, and no others: an include of a layer above (or beside) it does not
# compile. Includes are written from the source root ("data/spectrum_dataset.h"); the check
# run by the tests (cmake/check_includes.cmake) refuses relative ones, which would get round
# the include folders.
#
# Every header also compiles on its own inside its layer: each is included alone by a source
# file generated for it, compiled with what the layer's users see (its include folder, the
# layers and libraries it USES) and nothing more. A header that leans on an include of the file
# that includes it, on a library the layer links PRIVATE, or on a layer the layer does not use,
# breaks the build here, not later in some file of a layer above that happens to include it.

# orrimap_layer(NAME FOLDER [SOURCES files...] [USES layers or libraries...]
#               [PRIVATE libraries...])
# Without SOURCES the layer takes every .cpp of FOLDER (not of its subfolders), and every .h of
# FOLDER is its header. USES is what the layer's headers need and so what its users see too;
# PRIVATE is what only its sources use (a library whose headers none of the layer's headers
# include): its users link it, but do not see it.
function(orrimap_layer name folder)
  cmake_parse_arguments(L "" "" "SOURCES;USES;PRIVATE" ${ARGN})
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
    target_link_libraries(${name} PUBLIC ${L_USES} PRIVATE ${L_PRIVATE})
  else()
    if(L_PRIVATE)
      message(FATAL_ERROR "orrimap_layer(${name}): a layer without sources has nothing to link PRIVATE")
    endif()
    add_library(${name} INTERFACE ${headers})
    target_include_directories(${name} INTERFACE ${view})
    target_link_libraries(${name} INTERFACE ${L_USES})
  endif()
  orrimap_layer_headers_alone(${name} ${folder} ${headers})
endfunction()

# orrimap_layer_headers_alone(LAYER FOLDER headers...): the target LAYER_headers, one generated
# source per header holding only its include, compiled (never linked) with what LAYER's users
# see. Part of every build.
function(orrimap_layer_headers_alone layer folder)
  set(units_dir ${CMAKE_BINARY_DIR}/headers_alone/${layer})
  set(units "")
  foreach(h ${ARGN})
    get_filename_component(n ${h} NAME)
    set(unit ${units_dir}/${n}.cpp)
    # Written only when its text changes, so that a new configuration rebuilds nothing.
    file(CONFIGURE OUTPUT ${unit} CONTENT "#include \"${folder}/${n}\"\n")
    list(APPEND units ${unit})
  endforeach()
  # The units of headers that are gone.
  file(GLOB old ${units_dir}/*.cpp)
  foreach(u ${old})
    if(NOT u IN_LIST units)
      file(REMOVE ${u})
    endif()
  endforeach()
  if(NOT units)
    return()
  endif()
  add_library(${layer}_headers OBJECT ${units})
  target_link_libraries(${layer}_headers PRIVATE ${layer})
  # Compiled only: the meta-object code of a header's classes is the layer's own business.
  set_target_properties(${layer}_headers PROPERTIES AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)
endfunction()
