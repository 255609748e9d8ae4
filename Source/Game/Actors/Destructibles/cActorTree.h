#pragma once

#include "Core/math/vec2.h"
#include "Game/Actors/Base/cActorDestroyable.h"

#include <LinearMath/btAlignedAllocator.h>
#include <LinearMath/btTransform.h>

/// A tree that sways when the player's car strikes it or a blast goes off near it, and topples over on
/// a hard hit, bouncing once or twice before it lies still. A fallen tree is walkable ground.
///
/// Its tilt is two angles: a turns it about the world z axis (the top leans toward +x), b about the x
/// axis (the top leans toward +z). handleHit and physicsUpdate run on the physics worker and write
/// only the tilt and the flags; update, on the main thread, poses the model and body and raises
/// "Falling".
class cActorTree : public cActorDestroyable
{
    TOVK_OBJECT(cActorTree, cActorDestroyable)
public:
    BT_DECLARE_ALIGNED_ALLOCATOR();

    static void registerClass();

    static constexpr float kSwayImpulse = 1000.0f;     ///< A car contact at or below it leaves the tree.
    static constexpr float kFallImpulse = 8000.0f;     ///< Above it the tree falls.
    static constexpr float kFullPushImpulse = 7000.0f; ///< Above kSwayImpulse by this, the push is full.
    static constexpr float kPushSpeed = 1.5f;          ///< Radians per second of a full push.
    static constexpr float kMaxSwaySpeed = 2.0f;       ///< Radians per second while it only sways.
    static constexpr float kSpringRate = 0.02f;
    static constexpr float kSpringStiffness = 1000.0f;
    static constexpr float kSpringDamping = 70.0f;
    static constexpr float kFallStiffness = 200.0f;
    static constexpr float kLyingUp = 0.1f; ///< Up component below which it lies nearly flat.
    static constexpr float kBounce = -0.4f;
    static constexpr float kRestSpeed = 0.2f; ///< A bounce slower than this ends the fall.

    cActorTree();
    ~cActorTree() override;

    void create(Tovk::cGameWorld* world) override;
    void update(float dt) override;
    /// On the physics worker: moves the tilt on and, while falling, drops the body and bounces.
    void physicsUpdate(float dt) override;
    void handleHit(cCollisionInfo& info, Tovk::cActor* other) override;
    void inExplosionArea(Tovk::vec3 centre, float radius, float distance, float force, int damage,
                         bool flag) override;

    /// A hit by the car with that impulse, from a car at `from`.
    void pushByVehicle(float impulse, const Tovk::vec3& from);

    bool isFallen() const { return mFallen; }
    bool isFalling() const { return mFalling; }
    bool isWobbling() const { return mWobbling; }
    Tovk::vec2 getTilt() const { return mTilt; }
    Tovk::vec2 getTiltSpeed() const { return mTiltSpeed; }
    Tovk::cActorEvent& getFallingEvent() { return mFallingEvent; }
    const btTransform& getInitialTransform() const { return mInitialTransform; }

private:
    /// The tilt as a rotation: about z by -a, then about x by b.
    btMatrix3x3 tiltRotation() const;
    /// The model and body at the tilt.
    void pose();

    btTransform mInitialTransform = btTransform::getIdentity(); ///< The body's transform at creation.
    bool mFallen = false;   ///< Knocked over by a hard hit; never cleared.
    bool mFalling = false;  ///< Toppling now.
    bool mWobbling = false; ///< Swaying after a hit or a blast.
    Tovk::vec2 mTiltSpeed;  ///< Radians per second.
    Tovk::vec2 mTilt;       ///< Radians.
    Tovk::cActorEvent mFallingEvent;
    bool mFallingRaised = false;
    bool mFallSoundPending = false; ///< Set on the physics worker; update plays the sound.
};
