#pragma once

#include "Core/math/vec3.h"
#include "Core/physics/BulletShape.h"

#include <memory>
#include <string>

namespace Tovk
{

/// One cached physics description at one scale: the shape all its bodies share and the surface
/// values the mesh actors give those bodies.
class cPhysicsMeshEntry
{
public:
    static constexpr float kDefaultFriction = 0.5f;
    static constexpr float kDefaultRestitution = 0.1f;
    static constexpr float kDefaultRollingFriction = 0.0f;

    cPhysicsMeshEntry(const std::string& name, std::unique_ptr<BulletShape> shape, float scale)
        : mName(name), mShape(std::move(shape)), mScale(scale)
    {
    }

    BulletShape* getShape() const { return mShape.get(); }

    vec3 mPivotOffset;            ///< Body-space offset of the model's pivot.
    bool mHasPivotOffset = false; ///< Whether the description gave mPivotOffset.
    std::string mName;            ///< The file name as asked for.
    std::string mKey;             ///< Lower-cased name and formatted scale: what the cache compares.
    std::unique_ptr<BulletShape> mShape;
    float mScale = 1.0f;
    bool mWalkable = false;
    float mFriction = kDefaultFriction;
    float mRestitution = kDefaultRestitution;
    float mRollingFriction = kDefaultRollingFriction;
};

} // namespace Tovk
