# Each layer's library sees only the folders of src/ it may include: its own and those of the layers
# below it. The folders are linked into a tree of the layer's own under the build folder, and that
# tree is the layer's include folder, so "#include <game/App.h>" or "#include "game/App.h"" written
# in a lower layer finds nothing and fails to compile. (A path that climbs out of its own folder,
# "../game/App.h", is found beside the file whatever the include folders say: the layers test
# names those.)
#
# earshot_layer_includes(target FOLDERS engine core ...)
function(earshot_layer_includes target)
  cmake_parse_arguments(ARG "" "" "FOLDERS" ${ARGN})
  set(root ${CMAKE_BINARY_DIR}/layer-includes/${target})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root})
  foreach(folder ${ARG_FOLDERS})
    if(NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/src/${folder})
      message(FATAL_ERROR "earshot_layer_includes(${target}): src/${folder} is no folder")
    endif()
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
endfunction()
