# Every source includes from the project's root ("platform/raster/Bitmap.h"), but the
# root is on no include path: each folder's headers are linked into an include tree of
# the target that owns them, so a header resolves only for that target and for who links
# it. A wrong include between layers fails to build.

# vistrel_headers(TARGET SCOPE DIR): the headers of the folder DIR (from the root) become
# reachable as "DIR/Name.h" for TARGET; SCOPE PUBLIC or INTERFACE passes them on to who
# links TARGET, PRIVATE keeps them to it.
function(vistrel_headers target scope dir)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  file(REMOVE_RECURSE ${root}/${dir})
  file(MAKE_DIRECTORY ${root}/${dir})
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.h)
  foreach(header ${headers})
    get_filename_component(name ${header} NAME)
    file(CREATE_LINK ${header} ${root}/${dir}/${name} SYMBOLIC)
  endforeach()
  target_include_directories(${target} ${scope} ${root})
endfunction()

# vistrel_library(NAME DIR dir [SOURCES ...]): the library of the folder DIR, whose
# headers are reachable by who links it. Without sources it is a header-only library.
function(vistrel_library name)
  cmake_parse_arguments(ARG "" "DIR" "SOURCES" ${ARGN})
  if(ARG_SOURCES)
    add_library(${name} STATIC ${ARG_SOURCES})
    vistrel_headers(${name} PUBLIC ${ARG_DIR})
  else()
    add_library(${name} INTERFACE)
    vistrel_headers(${name} INTERFACE ${ARG_DIR})
  endif()
endfunction()
