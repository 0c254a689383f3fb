#pragma once
// One mixer command as it travels from the page's main thread to the mixer in its audio worklet.
// The two run in separate WebAssembly modules with memories of their own, so what a command points
// to on the main thread (a clip's samples, a stream, a headphone set) means nothing in the worklet:
// it goes there once, under an id, and the command names it by that id. Both modules are built by
// the same compiler for the same target, so the bytes of this struct are the same in both.
#include <cstdint>

#include "engine/audio/MixerCommand.h"

namespace engine {

struct WorkletCommand {
    MixerCommand command;       // its pointers are the main thread's: the worklet replaces them
    int32_t clip = -1;          // Start: the clip's id, as sent (-1 for a stream)
    int32_t stream = 0;         // Start: 1 when the voice plays a stream, whose frames follow
    int32_t hrtf = -1;          // SetBinaural: the set's id, as sent (-1: back to stereo)
    uint32_t generation = 0;    // Start: how many voices the slot has started, this one included
};

} // namespace engine
