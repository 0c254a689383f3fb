# SDL_mixer is linked into the audio benchmark only, as the yardstick for the engine's mixer.
pkg_check_modules(SDL2MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
if(TARGET audio_mixer_bench)
  target_link_libraries(audio_mixer_bench PRIVATE PkgConfig::SDL2MIXER PkgConfig::SDL2)
endif()

# The baker's benchmark measures the baker's own library.
if(TARGET bake_bench)
  target_link_libraries(bake_bench PRIVATE earshot_bake_core)
endif()

# OpenAL Soft is linked into the headphone benchmark only, as the yardstick for the headphone mode.
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
if(TARGET audio_headphones_bench)
  target_link_libraries(audio_headphones_bench PRIVATE PkgConfig::OPENAL)
endif()

# The input-to-sound benchmark presses keys on its own X display through XTest.
pkg_check_modules(XTEST REQUIRED IMPORTED_TARGET x11 xtst)
if(TARGET input_to_sound_bench)
  target_link_libraries(input_to_sound_bench PRIVATE PkgConfig::XTEST)
endif()
