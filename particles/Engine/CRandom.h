#pragma once
// The library's own random-number generator, so that effects vary the same way everywhere.

#include <cstdint>

namespace Engine
{

class CRandom
{
public:
    static constexpr int kStateWords = 17;

    /// Seeded with clock().
    CRandom();
    explicit CRandom(unsigned seed);

    void Seed();
    void Seed(unsigned seed);

    uint32_t GenRandDWord();
    /// Uniform in [0, 1], both ends included.
    double GenRandDouble();

    uint32_t GetDWordRand() { return GenRandDWord(); }
    uint32_t GetDWordRandMod(uint32_t n) { return GenRandDWord() % n; }
    uint32_t GetBoolRand() { return GenRandDWord() & 1u; }
    /// In [a, b], b included.
    uint32_t GetDWordRandMinMax(uint32_t a, uint32_t b);
    /// In [a, b), b excluded.
    int GetIntRandMinMax(int a, int b);

    float GetFloatRand01();
    /// Uniform in [-1, 1].
    float GetFloatRand11();
    float GetFloatRandMod(float x);
    float GetFloatRandMinMax(float a, float b);
    /// In [0, 2 pi].
    float GetFloatRandAngle();

    uint32_t GetStateWord(int index) const { return m_State[index]; }

private:
    void AdvanceCursors();

    uint32_t m_State[kStateWords] = {};
    int m_nFirst = 0;
    int m_nSecond = 1;
};

} // namespace Engine
