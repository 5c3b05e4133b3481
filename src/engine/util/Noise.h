// Smooth gradient noise for shakes and wobbles.
#pragma once

namespace Engine::Mathf {

// 2D Perlin noise in [0, 1], 0.5 on every whole-number lattice point; the same inputs always give
// the same value.
float PerlinNoise(float x, float y);

} // namespace Engine::Mathf
