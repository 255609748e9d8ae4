#pragma once

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include <cstdint>

/// The broadphase rule of every world: two proxies meet when each one's group is in the other's mask,
/// compared as the 16-bit values the engine gives them, and two static objects never meet.
class BulletFilterCallback : public btOverlapFilterCallback
{
public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

    /// The engine's groups and masks are 16 bits; the library keeps them in ints.
    static bool groupsMeet(int group0, int mask0, int group1, int mask1)
    {
        return (static_cast<uint16_t>(group0) & static_cast<uint16_t>(mask1)) != 0 &&
               (static_cast<uint16_t>(group1) & static_cast<uint16_t>(mask0)) != 0;
    }
    /// A 16-bit group or mask as the library stores it: zero-extended, so -1 means the 16 groups.
    static int toFilterBits(short bits) { return static_cast<uint16_t>(bits); }
};

namespace Tovk
{
using ::BulletFilterCallback;
} // namespace Tovk
