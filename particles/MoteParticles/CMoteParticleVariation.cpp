/*
 * Scatters parameter values at random, in proportion to the value itself.
 */
#include "particles/MoteParticles/CMoteParticleVariation.h"

#include "particles/Engine/CRandom.h"

namespace MoteParticles
{

float CMoteParticleVariation::ApplyVariationPositiveInternal(Engine::CRandom& random, float value,
                                                             float variation)
{
    const float r = random.GetFloatRand11();
    if (variation <= 1.0f)
        return value + r * value * variation;
    // With value 10 and variation 2, r = -1 gives 0 and r = 1 gives 40, so the low end stays at
    // zero while the high end grows.
    return value + (variation - 1.0f + r * variation) * value;
}

float CMoteParticleVariation::ApplyVariationInternal(Engine::CRandom& random, float value, float variation)
{
    // Returns before drawing a random number, so the generator's sequence is not advanced.
    if (variation == 0.0f)
        return value;
    if (value < 0.0f)
        return -ApplyVariationPositiveInternal(random, -value, variation);
    return ApplyVariationPositiveInternal(random, value, variation);
}

float CMoteParticleVariation::ApplyVisibilityVariation(Engine::CRandom& random, float value, float variation)
{
    return value * (1.0f - variation * random.GetFloatRand01());
}

} // namespace MoteParticles
