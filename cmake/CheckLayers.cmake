# Run as a test: every quoted include in src/<folder> names a header of the
# same folder or of a folder on a lower layer. Folders on one layer are
# peers and never include each other.
#   cmake -DSRC=<src dir> -P CheckLayers.cmake
get_filename_component(SRC "${SRC}" ABSOLUTE)
set(LAYERS
  "shared"
  "cleaning,search,printing,distribution"
  "editor,installer,cli")

set(layer 0)
foreach(group IN LISTS LAYERS)
  string(REPLACE "," ";" folders "${group}")
  foreach(folder IN LISTS folders)
    set(rank_${folder} ${layer})
  endforeach()
  math(EXPR layer "${layer} + 1")
endforeach()

# Which folder holds each header.
file(GLOB_RECURSE headers RELATIVE "${SRC}" "${SRC}/*.h")
foreach(header IN LISTS headers)
  get_filename_component(dir "${header}" DIRECTORY)
  get_filename_component(name "${header}" NAME)
  set(home_${name} "${dir}")
endforeach()

set(failures "")
file(GLOB_RECURSE sources RELATIVE "${SRC}" "${SRC}/*.h" "${SRC}/*.cpp")
foreach(source IN LISTS sources)
  get_filename_component(dir "${source}" DIRECTORY)
  if(NOT DEFINED rank_${dir})
    string(APPEND failures "src/${dir} has no layer in cmake/CheckLayers.cmake\n")
    continue()
  endif()
  file(STRINGS "${SRC}/${source}" includes REGEX "^#include \"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" included "${line}")
    get_filename_component(name "${included}" NAME)
    if(NOT included STREQUAL name)
      string(APPEND failures "src/${source}: include by path: ${included}\n")
      continue()
    endif()
    if(NOT DEFINED home_${name} OR home_${name} STREQUAL dir)
      continue()  # generated, or the folder's own
    endif()
    set(other "${home_${name}}")
    if(NOT rank_${other} LESS rank_${dir})
      string(APPEND failures "src/${source} includes ${name} of src/${other}, which is not below it\n")
    endif()
  endforeach()
endforeach()

if(failures)
  message(FATAL_ERROR "Layering broken:\n${failures}")
endif()
