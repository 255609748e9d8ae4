#pragma once

#include "Game/Actors/Base/cActorCubicMesh.h"

#include <LinearMath/btVector3.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

/// One swinging limb of a corpse: a mesh of the model turned about its local z and x axes by a
/// damped spring.
struct sRagdollPart
{
    static constexpr float kLimbLimit = 3.1415f;   ///< Radians; deliberately a little short of pi.
    static constexpr float kHeadLimit = 1.134464f; ///< 65 degrees.

    int mMeshId = -1;
    float mAngleZ = 0.0f; ///< Radians about the local z axis.
    float mAngleX = 0.0f; ///< Radians about the local x axis.
    float mVelocityZ = 0.0f;
    float mVelocityX = 0.0f;
    float mStiffnessZ = 200.0f;
    float mDampingZ = 70.0f;
    float mStiffnessX = 200.0f;
    float mDampingX = 70.0f;
    float mLimitZ = kLimbLimit;
    float mLimitX = kLimbLimit;
    std::string mName;
};

/// The corpse a zombie leaves: one rigid body from the zombie's ragdoll physics file carrying the
/// zombie's model, whose head, arm and leg meshes flop on springs driven by the body's acceleration.
/// It floats in water, loses its body once it rests, sinks into the ground after 15 s, is released
/// after 16 s, and turns to gore when the player's vehicle lands on it.
///
/// physicsUpdate runs on the physics worker and writes only the limbs, the last local velocity, the
/// position and the limbs' own random generator; handleHit may run there too and only records the
/// squish. Everything else runs on the main thread.
class cActorRagdoll : public cActorCubicMesh
{
    TOVK_OBJECT(cActorRagdoll, cActorCubicMesh)
public:
    static void registerClass();

    static constexpr float kReleaseAge = 16.0f; ///< s.
    static constexpr float kSinkAge = 15.0f;    ///< s.
    static constexpr float kSettleAge = 1.0f;   ///< s before the corpse may come to rest.
    static constexpr float kSettleSpeed = 0.1f;
    static constexpr float kSettledSinkSpeed = 2.0f;
    static constexpr float kStillSquared = 0.0025f; ///< Squared linear and angular speed of a still body.
    static constexpr float kSpringStep = 0.02f;
    static constexpr float kSquishNormalY = -0.7f;
    static constexpr float kLowGravityY = -5.6f;
    static constexpr float kLowGravityFallY = -1.0f;
    static constexpr float kWaterLift = 12.0f;
    static constexpr float kWaterDrag = 100.0f;
    static constexpr float kSleepBelowWorld = 150.0f;
    static constexpr int kSplashDust = 6;

    cActorRagdoll();
    ~cActorRagdoll() override;

    /// Runs on the physics worker: the limb springs.
    void physicsUpdate(float dt) override;
    void update(float dt) override;
    /// May run on the physics worker: only records a vehicle landing on the corpse.
    void handleHit(cCollisionInfo& info, Tovk::cActor* other) override;
    void create(Tovk::cGameWorld* world) override;

    void setTextureVarianceOffset(float offset) { mTextureVarianceOffset = offset; }
    float getTextureVarianceOffset() const { return mTextureVarianceOffset; }
    void setHitFlash(float flash) { mHitFlash = flash; }
    float getHitFlash() const { return mHitFlash; }
    /// At the body's centre; nothing without a body.
    void addForce(const Tovk::vec3& impulse);

    float getAge() const { return mAge; }
    void setAge(float seconds) { mAge = seconds; }
    const std::vector<sRagdollPart>& getLimbs() const { return mLimbs; }
    bool isSquishRequested() const { return mSquishRequested.load(std::memory_order_relaxed); }
    float getSinkDepth() const { return mSinkDepth; }
    float getSinkSpeed() const { return mSinkSpeed; }
    float getRestHeight() const { return mRestHeight; }
    bool isWaterSplashed() const { return mWaterSplashed; }

protected:
    void collectLimbs();
    /// The corpse's drawn transform from the body, or the resting height without one.
    void updateMatrix(float dt);
    /// Turns the limb meshes, then settles or squishes a corpse that came to rest.
    void updateParts();
    void settle();
    void squish();
    void handleRagdollWater(float dt);
    /// The limb springs, driven by the change of the body's own-frame velocity.
    void simulate(float dt);
    /// Uniform in [0, 1), from the corpse's own generator: the physics worker must not share one.
    float nextRandom();
    /// The gravity out of water for this world's map.
    btVector3 dryGravity() const;

    float mAge = 0.0f; ///< s since create.
    std::vector<sRagdollPart> mLimbs;
    std::atomic<bool> mSquishRequested{false}; ///< Written by handleHit, possibly on the physics worker.
    float mPreviousLocalVelocityX = 0.0f;
    float mPreviousLocalVelocityZ = 0.0f;
    float mSinkDepth = 0.0f; ///< 0 or below.
    float mSinkSpeed = 1.0f; ///< Units per second after 15 s.
    float mRestHeight = 0.0f;
    float mTextureVarianceOffset = 0.0f;
    float mHitFlash = 0.0f;
    bool mWaterSplashed = false;
    uint32_t mRandomState = 1; ///< Seeded on the main thread at construction.
};
