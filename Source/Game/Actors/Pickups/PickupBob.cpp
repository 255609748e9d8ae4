/*
 * Advances a bob phase and a spin angle with time and writes the resulting transform to the
 * pickup's node.
 */
#include "Game/Actors/Pickups/PickupBob.h"

#include "Core/math/RandomFraction.h"
#include "Core/render/cRenderNode.h"

#include <cmath>

namespace
{
constexpr float kDegrees = 3.14159265f / 180.0f;
constexpr float kPhaseRange = 10.0f;
constexpr float kEditorOffset = -0.3f;
} // namespace

void PickupBob::start()
{
    mPhase = Tovk::randomFraction() * kPhaseRange;
}

void PickupBob::advance(float dt, Tovk::cRenderNode* node, const Tovk::vec3& position, float scale,
                        bool editor)
{
    // Time runs on even without a node.
    mPhase += dt;
    mSpinAngle += kSpinRate * dt;
    if (!node)
        return;
    // A phase of 0.1 gives 0.3 * sin(0.45), about 0.13 above the base height. The editor fixes
    // only this offset; the spin continues.
    const float offset = editor ? kEditorOffset : kHeight * std::sin(kRate * mPhase);
    node->setTransform(position.x, mBaseHeight + offset, position.z, 0.0f, mSpinAngle * kDegrees, 0.0f, scale,
                       scale, scale);
}
