#pragma once

#include "Core/math/vec3.h"

namespace Tovk
{
class cRenderNode;
}

/// The slow bob and spin of a level pickup about the height it was placed at.
class PickupBob
{
public:
    static constexpr float kHeight = 0.3f;
    static constexpr float kRate = 4.5f;        ///< Radians of bob per second.
    static constexpr float kSpinRate = -100.0f; ///< Degrees per second.

    void setBaseHeight(float height) { mBaseHeight = height; }
    float getBaseHeight() const { return mBaseHeight; }
    /// A random phase, so that pickups placed side by side do not bob in step.
    void start();
    /// Starts the spin at that angle, in degrees, and the bob at its rest.
    void startSpin(float degrees) { mSpinAngle = degrees; }
    /// Advances the motion and places the node there (sunk a little and still in the editor).
    void advance(float dt, Tovk::cRenderNode* node, const Tovk::vec3& position, float scale, bool editor);

private:
    float mPhase = 0.0f;
    float mBaseHeight = 0.0f;
    float mSpinAngle = 0.0f; ///< Degrees.
};
