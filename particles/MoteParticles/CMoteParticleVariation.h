#pragma once
// The random-variation rules that turn a parameter's value into one particle's value.

namespace Engine
{
class CRandom;
}

namespace MoteParticles
{

class CMoteParticleVariation
{
public:
    /// Up to 1, the variation spreads the value by that share either way; beyond 1 the spread
    /// shifts upward, so that a large variation never turns a positive value negative on average.
    static float ApplyVariationPositiveInternal(Engine::CRandom& random, float value, float variation);
    /// As the positive rule on the magnitude, keeping the value's sign; variation 0 changes nothing.
    static float ApplyVariationInternal(Engine::CRandom& random, float value, float variation);
    /// Visibility only ever fades: value x (1 - variation x r), r in [0, 1].
    static float ApplyVisibilityVariation(Engine::CRandom& random, float value, float variation);
};

} // namespace MoteParticles
