#pragma once

#include <LinearMath/btAlignedAllocator.h>
#include <LinearMath/btMotionState.h>
#include <LinearMath/btTransform.h>

/// A body's graphics transform: each simulation step hands it the body's interpolated transform, so
/// reading it gives a transform that moves smoothly between the fixed steps.
ATTRIBUTE_ALIGNED16(class) TovkMotionState final : public btMotionState
{
public:
    BT_DECLARE_ALIGNED_ALLOCATOR();

    explicit TovkMotionState(const btTransform& transform = btTransform::getIdentity())
        : mTransform(transform)
    {
    }

    void getWorldTransform(btTransform & transform) const override
    {
        transform = mTransform;
    }
    void setWorldTransform(const btTransform& transform) override
    {
        mTransform = transform;
    }

private:
    btTransform mTransform;
};

namespace Tovk
{
using ::TovkMotionState;
} // namespace Tovk
