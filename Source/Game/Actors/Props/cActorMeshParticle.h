#pragma once

#include "Core/world/cActorMesh.h"

/// A mesh that follows its rigid body with an offset and falls asleep far below the world. Nothing
/// creates it and the class registry does not know it.
class cActorMeshParticle : public Tovk::cActorMesh
{
public:
    static constexpr float kSleepDepth = 150.0f; ///< Below the world box's floor.

    void update(float dt) override;

    void setOffset(const Tovk::vec3& offset) { mOffset = offset; }

protected:
    Tovk::vec3 mOffset{0.0f, 0.0f, 0.0f};
};

/// A mesh thrown upward that slows in the air and leaves the world at the top of its flight. Nothing
/// creates it and the class registry does not know it.
class cActorResourceAnimated : public Tovk::cActorMesh
{
public:
    static constexpr float kGravity = 15.0f;
    static constexpr float kKeptPerSecond = 0.2f; ///< Of the speed.

    void update(float dt) override;

    const Tovk::vec3& getVelocity() const { return mVelocity; }
    void setVelocity(const Tovk::vec3& velocity) { mVelocity = velocity; }

protected:
    Tovk::vec3 mVelocity{0.0f, 0.0f, 0.0f};
};
