# The web build's libraries: built for WebAssembly by scripts/web-libs into EARSHOT_WEB_PREFIX and
# linked statically. They take the names the desktop build's pkg-config targets have, so the rest
# of the build links them the same way.
set(EARSHOT_WEB_PREFIX "" CACHE PATH "Where scripts/web-libs installed the WebAssembly libraries")
if(NOT EARSHOT_WEB_PREFIX OR NOT EXISTS "${EARSHOT_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "EARSHOT_WEB_PREFIX='${EARSHOT_WEB_PREFIX}' holds no WebAssembly libraries: build with scripts/web")
endif()

function(earshot_web_library name)
  cmake_parse_arguments(ARG "" "" "LIBS;INCLUDES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(includes "${EARSHOT_WEB_PREFIX}/include")
  foreach(sub ${ARG_INCLUDES})
    list(APPEND includes "${EARSHOT_WEB_PREFIX}/include/${sub}")
  endforeach()
  set(libs)
  foreach(lib ${ARG_LIBS})
    list(APPEND libs "${EARSHOT_WEB_PREFIX}/lib/lib${lib}.a")
  endforeach()
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${includes}"
    INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()

earshot_web_library(PkgConfig::SDL2 LIBS SDL2 INCLUDES SDL2)
earshot_web_library(PkgConfig::SDL2TTF LIBS SDL2_ttf freetype z INCLUDES SDL2)
earshot_web_library(PkgConfig::SNDFILE LIBS sndfile vorbisenc vorbis FLAC opus ogg)
earshot_web_library(PkgConfig::PNG LIBS png16 z)
earshot_web_library(PkgConfig::MYSOFA LIBS mysofa z)
# The game's own voice (its data is packed into the page: web/CMakeLists.txt).
earshot_web_library(PkgConfig::ESPEAK LIBS espeak-ng)
earshot_web_library(nlohmann_json::nlohmann_json)
earshot_web_library(CLI11::CLI11)
# No threads in the page: the engine runs its decoders on the main thread there.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# Every file of the game is compiled with these. The shim folder brings <coroutine> to a standard
# library that has it only as <experimental/coroutine>.
add_compile_options(-fexceptions -mtail-call -msimd128 -Wno-deprecated-experimental-coroutine)
# Small rather than fastest: the module is the largest file of the first download, and -Oz makes it
# a tenth smaller; the 64-voice mixer still runs some 600 times real time (bench/web/mixer-in-chromium.mjs).
add_compile_options($<$<CONFIG:Release>:-Oz>)
add_link_options($<$<CONFIG:Release>:-Oz>)
include_directories(SYSTEM "${PROJECT_SOURCE_DIR}/src/engine/web/compat")
add_link_options(-fexceptions -mtail-call)
