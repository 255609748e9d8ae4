#include "particles/Engine/Geometry/Noise.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace Engine::Geometry::Noise
{

namespace
{
constexpr int kMask = kCells - 1;
constexpr long kGradientSteps = 1024;
constexpr float kGradientUnit = 1.0f / 512.0f;
constexpr float kWholeCell = 0.15f; ///< Integral of a whole cell per unit of (g0 - g1).

float NoiseTable[kTableSize];
int NoisePermTable[kTableSize];
bool g_bReady = false;

void EnsureReady()
{
    if (!g_bReady)
        Init();
}

/// The gradient of a cell of tables already filled.
float CellGradient(int cell)
{
    return NoiseTable[NoisePermTable[cell & kMask]];
}

/// floor(x) for the noise's arguments. kOffset keeps them above 0 and they stay far below 2^23,
/// where dropping the fraction is exact and far shorter than the general floor of the baseline
/// instruction set; anything else (zero, negative, huge, NaN) takes the general floor.
float FloorOfNoiseArgument(float x)
{
    constexpr float kFirstAllWhole = 8388608.0f; // 2^23: every float from here on is whole
    if (x > 0.0f && x < kFirstAllWhole)
        return static_cast<float>(static_cast<int>(x));
    return std::floor(x);
}

/// The antiderivative of the noise within one cell at fraction f, for gradients g0 and g1.
float NoiseIntFunc(float f, float g0, float g1)
{
    const float f2 = f * f, f3 = f2 * f, f4 = f3 * f, f5 = f4 * f;
    return g0 * f2 / 2.0f + (g1 - g0) * (3.0f * f4 / 4.0f - 2.0f * f5 / 5.0f) - g1 * f3 + g1 * f4 / 2.0f;
}

/// From f to the end of the cell.
float NoiseIntFuncStart(float f, float g0, float g1)
{
    return kWholeCell * (g0 - g1) - NoiseIntFunc(f, g0, g1);
}

/// From the start of the cell to f.
float NoiseIntFuncEnd(float f, float g0, float g1)
{
    return NoiseIntFunc(f, g0, g1);
}
} // namespace

void Init()
{
    for (int i = 0; i < kCells; ++i)
    {
        NoisePermTable[i] = i;
        NoiseTable[i] = static_cast<float>((lrand48() % kGradientSteps) - kCells) * kGradientUnit;
    }
    for (int i = kCells - 1; i > 0; --i)
        std::swap(NoisePermTable[i], NoisePermTable[lrand48() % kCells]);
    for (int i = kCells; i < kTableSize; ++i)
    {
        NoisePermTable[i] = NoisePermTable[i - kCells];
        NoiseTable[i] = NoiseTable[i - kCells];
    }
    g_bReady = true;
}

float Gradient(int cell)
{
    EnsureReady();
    return CellGradient(cell);
}

float Noise11(float x)
{
    const float shifted = x + kOffset;
    const float whole = std::floor(shifted);
    const int i = static_cast<int>(whole);
    const float f = shifted - whole;
    const float g0 = Gradient(i), g1 = Gradient(i + 1);
    const float s = f * f * (3.0f - 2.0f * f);
    return g0 * f + s * (g1 * (f - 1.0f) - g0 * f);
}

float Noise11Int(float a, float b)
{
    EnsureReady();
    const float lo = std::min(a, b) + kOffset;
    const float hi = std::max(a, b) + kOffset;
    const float loWhole = FloorOfNoiseArgument(lo), hiWhole = FloorOfNoiseArgument(hi);
    const int ilo = static_cast<int>(loWhole), ihi = static_cast<int>(hiWhole);
    const float flo = lo - loWhole, fhi = hi - hiWhole;
    // Every drifting particle asks for up to three integrals a frame: each gradient is looked up once.
    const float g0 = CellGradient(ilo), g1 = CellGradient(ilo + 1);
    if (ilo == ihi)
        return NoiseIntFunc(fhi, g0, g1) - NoiseIntFunc(flo, g0, g1);
    // The whole cells between telescope: each adds 0.15 (g(i) - g(i + 1)), so together they add
    // 0.15 (g(ilo + 1) - g(ihi)), whatever the length of the range.
    const float gHi0 = CellGradient(ihi), gHi1 = CellGradient(ihi + 1);
    const float start = NoiseIntFuncStart(flo, g0, g1);
    const float middle = kWholeCell * (g1 - gHi0);
    return start + middle + NoiseIntFuncEnd(fhi, gHi0, gHi1);
}

} // namespace Engine::Geometry::Noise
