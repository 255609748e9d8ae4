#pragma once

#include "Game/Actors/Base/cActorDestroyable.h"

#include <LinearMath/btTransform.h>

#include <memory>
#include <string>

namespace Tovk
{
class PhysicsWorld;
class cRenderNodeMote;
} // namespace Tovk
class cGameWorldApocalypse;
class cGameWorldFreeRoam;
class cGameWorldHmap;

/// A unit that steers itself over the heightmap without a vehicle model: zombies, the commando, NPCs
/// and AI vehicles. The subclass's AI sets four requests each frame (forward, backward, left, right);
/// drive turns them into speed, heading, slope slow-down and ground following with gravity, and the
/// pose is copied to the model and to the kinematic body. Also pushes light props aside, and offers
/// the circle and box push-outs that the zombies' collision uses.
///
/// Main thread only: physicsUpdate does nothing, so none of it runs on the physics worker.
class alignas(16) cActorMovingVhc : public cActorDestroyable
{
    TOVK_OBJECT(cActorMovingVhc, cActorDestroyable)
public:
    static void registerClass();

    static constexpr float kHeadingWrap = 3.1415925f; ///< Only headings above it are wrapped.
    static constexpr float kTwoPi = 6.283185f;
    static constexpr float kGravity = 15.0f;            ///< Units per second squared while falling.
    static constexpr float kFallDamageSpeed = -10.0f;   ///< Landing faster than this hurts.
    static constexpr float kSlopeFactorPerRise = -0.5f; ///< Per unit of rise over one unit ahead.
    static constexpr float kMinSlopeFactor = 0.05f;
    static constexpr float kPushInterval = 0.3f;      ///< s between pushes of nearby props.
    static constexpr float kPushReachSquared = 0.81f; ///< Added to the prop's squared radius.
    static constexpr float kPushStrength = 5.0f;      ///< Impulse per unit of the prop's mass.
    static constexpr float kCircleHeightReach = 4.0f; ///< Units apart in height that never collide.
    static constexpr float kBlockedAheadDot = 0.8f;
    static constexpr float kSmokeSpeed = 2.5f; ///< Dust emits above this speed.
    static constexpr float kMinRiseSpeed = 5.0f;
    static constexpr float kRiseSpeedRange = 2.0f;

    cActorMovingVhc();
    ~cActorMovingVhc() override;

    void setPosition(const Tovk::vec3& position) override;
    void setOrientation(const Tovk::quat& orientation) override;
    void physicsUpdate(float) override {}
    void update(float dt) override;
    void create(Tovk::cGameWorld* world) override;
    void destroy() override;
    /// Writes the forward axis of the pose; getSpeed gives the signed speed along it.
    void getVelocityVector(Tovk::vec3& forward) override;

    // Added slots, in this order.
    /// Pushes the unit out of what it touches; nothing here.
    virtual void handleCollision(float) {}
    /// One step of speed, heading and ground following from the four requests.
    virtual void drive(float dt);
    /// Makes or drops the body by what could touch it; nothing here.
    virtual void updatePhysicsLOD(float) {}
    virtual void squished() {}
    /// A hard landing; nothing here.
    virtual void fallDamage() {}

    /// Every 0.3 s, light dynamic props within reach are pushed away (never by units with a body).
    void handleImpulseCollision(float dt);
    /// Copies the pose to the position, the model, the blob shadow and the sun shadow.
    void updateRenderNode();
    void createSmokeParticles(const char* effectFile);
    void updateSmokeParticles(float dt);

    /// Pushes pos and the other actor apart, half each, when their circles overlap; returns whether
    /// anything moved.
    bool collideToCircle(Tovk::vec3& pos, float radius, cActorDestroyable* other, float otherRadius);
    /// Pushes the circle at (pos.x, pos.z) out of the axis-aligned rectangle (x, z of min and max).
    bool collideToAABB(float dt, Tovk::vec3& pos, float radius, const Tovk::vec3& rectMin,
                       const Tovk::vec3& rectMax);
    /// Pushes the sphere at pos out of the other actor's body box; only x and z change.
    bool collideToObb(float dt, Tovk::vec3& pos, float radius, cActorDestroyable* other);

    float getMaxVelocity() const { return mMaxVelocity; }
    void setMaxVelocity(float speed) { mMaxVelocity = speed; }
    float getAcceleration() const { return mAcceleration; }
    void setAcceleration(float acceleration) { mAcceleration = acceleration; }
    float getTurnSpeed() const { return mTurnSpeed; }
    void setTurnSpeed(float radiansPerSecond) { mTurnSpeed = radiansPerSecond; }

    float getSpeed() const { return mSpeed; }
    void setSpeed(float speed) { mSpeed = speed; }
    float getHeading() const { return mHeading; }
    void setHeading(float radians) { mHeading = radians; }
    const Tovk::vec3& getVelocity() const { return mVelocity; }
    float getVerticalSpeed() const { return mVerticalSpeed; }
    void setVerticalSpeed(float speed) { mVerticalSpeed = speed; }
    float getSlopeFactor() const { return mSlopeFactor; }
    float getGroundOffset() const { return mGroundOffset; }
    const btTransform& getPhysicsTransform() const { return mPhysicsTransform; }
    bool isBlockedAhead() const { return mBlockedAhead; }
    float getSinkOffset() const { return mSinkOffset; }
    float getRiseSpeed() const { return mRiseSpeed; }

    void setRequests(bool forward, bool backward, bool left, bool right)
    {
        mForwardRequest = forward;
        mBackwardRequest = backward;
        mTurnLeftRequest = left;
        mTurnRightRequest = right;
    }
    void setSnapToGroundOnCreate(bool on) { mSnapToGroundOnCreate = on; }
    bool getSnapToGroundOnCreate() const { return mSnapToGroundOnCreate; }
    /// Made by the world from a template during play, not by the level.
    void setSpawnedAtRunTime(bool on) { mSpawnedAtRunTime = on; }
    bool isSpawnedAtRunTime() const { return mSpawnedAtRunTime; }
    void setFollowGround(bool on) { mFollowGround = on; }
    void setSilentDeath(bool on) { mSilentDeath = on; }
    bool getSilentDeath() const { return mSilentDeath; }
    bool getOrientedCollision() const { return mOrientedCollision; }
    void setOrientedCollision(bool on) { mOrientedCollision = on; }
    float getMaxSpeedFactor() const { return mMaxSpeedFactor; }
    void setMaxSpeedFactor(float factor) { mMaxSpeedFactor = factor; }
    void setSpeedFactor(float factor) { mSpeedFactor = factor; }
    void setAccelerationFactor(float factor) { mAccelerationFactor = factor; }
    bool getAnimateOnlyInView() const { return mAnimateOnlyInView; }

protected:
    /// The world as the gameplay world, or null. Every unit asks several times a frame, so the cast
    /// is made once for each world the unit is in.
    cGameWorldApocalypse* gameplay() const { return worldCasts().gameplay; }
    /// The world as the heightmap world, or null.
    cGameWorldHmap* heightmap() const { return worldCasts().heightmap; }
    /// The world as the free-roam world, or null.
    cGameWorldFreeRoam* freeRoam() const { return worldCasts().freeRoam; }

    bool mForwardRequest = false;
    bool mBackwardRequest = false;
    bool mTurnLeftRequest = false;  ///< heading += TurnSpeed x dt.
    bool mTurnRightRequest = false; ///< heading -= TurnSpeed x dt.
    float mAccelerationFactor = 1.0f;
    float mSpeed = 0.0f; ///< Signed, along the heading; units per second.
    float mPreviousSpeed = 0.0f;
    float mSpeedFactor = 1.0f;
    float mSlopeFactor = 1.0f; ///< Slow-down on rising ground, from the last drive step.
    btTransform mPhysicsTransform = btTransform::getIdentity(); ///< Its origin is the true position.
    float mReverseAcceleration = 4.0f; ///< Units per second lost each second while reversing.
    float mCoastDeceleration = 25.0f;  ///< Toward 0 with no request.
    float mAcceleration = 10.0f;       ///< Units per second gained each second going forward.
    float mTurnSpeed = 1.7f;           ///< Radians per second.
    float mMaxVelocity = 7.0f;         ///< Units per second, both ways.
    float mBrakeDeceleration = 10.0f;  ///< While braking from forward motion.
    float mHeading = 0.0f;             ///< Radians about +y; 0 faces +z.
    float mGroundOffset = 0.0f;        ///< Origin above the ground, measured at create.
    bool mFollowGround = true;
    bool mMeasureGroundOffset = true;
    Tovk::PhysicsWorld* mPhysicsWorld = nullptr; ///< The world's; taken at create.
    Tovk::vec3 mPreviousPosition;
    std::unique_ptr<Tovk::cRenderNodeMote> mSmokeNodes[2]; ///< Left and right dust; none unless asked.
    float mSmokeSideOffset = 0.0f;
    float mSmokeForwardOffset = 0.0f;
    Tovk::vec3 mVelocity;        ///< Horizontal, of the last drive step.
    float mVerticalSpeed = 0.0f; ///< Falling speed while above the ground; negative down.
    float mContactRadius = 1.0f; ///< Close-contact radius.
    bool mSnapToGroundOnCreate = false;
    bool mSpawnedAtRunTime = false;
    bool mBlockedAhead = false; ///< The last collision pushed the unit back against its heading.
    bool mOrientedCollision = true;
    bool mSilentDeath = false; ///< The death goes through imDestroyedVirtual.
    float mPushTimer = 0.0f;   ///< s since the last push of nearby props.
    float mSinkOffset = 0.0f;  ///< 0 or below: the model is drawn that far down.
    float mRiseSpeed = 5.0f;   ///< Units per second back to 0; drawn in [5, 7) per unit.
    float mMaxSpeedFactor = 1.0f;
    bool mAnimateOnlyInView = false; ///< The animation runs only while the unit is in view.

private:
    /// mWorld seen as each world class it may be.
    struct sWorldCasts
    {
        const Tovk::cGameWorld* world = nullptr; ///< The world the casts were made of.
        cGameWorldApocalypse* gameplay = nullptr;
        cGameWorldHmap* heightmap = nullptr;
        cGameWorldFreeRoam* freeRoam = nullptr;
    };
    const sWorldCasts& worldCasts() const;
    /// The node's matrix of the pose: the heading's turn about y (which it also gives the pose's
    /// basis) at the pose's origin, scaled; the blob shadow is moved to it.
    void headingMatrix(float* matrix);
    /// Moves the node to the matrix, sunk by the sink offset, unless it stands there already.
    void placeNode(float (&matrix)[16]);
    /// Gives the instance material the sun shadow factor, unless it holds that value already.
    void setSunShadowUniform();

    mutable sWorldCasts mWorldCasts;
    int mSunShadowMaterial = 0; ///< The material handle the factor was last set on; 0 none.
    float mSunShadowSet = 1.0f; ///< The factor last set on it.
};
