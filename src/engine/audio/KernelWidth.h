#pragma once
// How many frames the mixer's inner loops take per instruction: four (every processor, and the
// web build) or eight (x86 processors with AVX2). Both give the same output to the bit; the
// widest the processor runs is chosen when a mixer is made.
#include <cstdint>

namespace engine {

enum class KernelWidth : uint8_t { Four, Eight };

} // namespace engine
