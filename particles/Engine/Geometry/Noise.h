#pragma once
// One-dimensional gradient noise with an exact integral, for smooth random drift of particles.

namespace Engine::Geometry::Noise
{

constexpr int kTableSize = 1026; ///< Entries held; lookups use the first kCells.
constexpr int kCells = 512;
constexpr float kOffset = 10000.0f; ///< Keeps arguments positive so that floor and masks agree.

/// Fills the tables from lrand48; the noise functions call it on first use.
void Init();
/// The noise at x.
float Noise11(float x);
/// The integral of the noise from min(a, b) to max(a, b).
float Noise11Int(float a, float b);
/// The gradient of cell `i` (masked into the table).
float Gradient(int cell);

} // namespace Engine::Geometry::Noise
