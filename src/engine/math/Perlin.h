#pragma once

namespace engine {

// Two-dimensional gradient noise with values in [0, 1], smooth in both coordinates; the same
// coordinates always give the same value (a camera shake reads it along time).
float PerlinNoise(float x, float y);

} // namespace engine
