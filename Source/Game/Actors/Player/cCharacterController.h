#pragma once

#include "Game/Actors/Base/cActorDestroyable.h"

namespace Tovk
{
class BulletShapeCapsule;
class cRenderNodeModel;
} // namespace Tovk

/// Units per second of the kicking leg, out and back.
extern float gKickSpeed;

/// The player after leaving the vehicle: an upright capsule pushed by the on-screen stick, a
/// first-person view turned by drags, footsteps, landings and strokes, swimming in water, and a kick
/// that shoves and hurts what stands in front.
///
/// The gameplay world makes it when the player gets out, writes its stick and look inputs each frame
/// before its update, places the camera on it and releases it when the player gets back in or dies.
/// Its heading frame: X and Z are (1, 0, 0) and (0, 0, 1) turned by the yaw about y; the player walks
/// and looks along -Z.
///
/// physicsUpdate runs on the physics worker: it reads the inputs the main thread wrote before the
/// step, writes the speeds and the inputs it zeroes, and pushes the body. handleHit may run there too,
/// so it only records (ground contact, a thrown object's strike); update applies the rest.
class cCharacterController : public cActorDestroyable
{
    TOVK_OBJECT(cCharacterController, cActorDestroyable)
public:
    static void registerClass();

    static constexpr int kHealth = 550;
    static constexpr float kMass = 60.0f;     ///< kg.
    static constexpr short kBodyGroup = 2;    ///< Meets every group.
    static constexpr float kKickReach = 3.0f; ///< Length of the kick line.
    static constexpr float kKickWidth = 2.5f; ///< Half the width of the kicked strip.
    static constexpr float kKickImpulsePerKg = 50.0f;
    static constexpr float kKickMaxImpulse = 600.0f;
    static constexpr int kKickContainerDamage = 50;
    static constexpr float kKickBlastRadius = 5.0f; ///< The blast a kicked zombie feels.
    static constexpr float kKickBlastDistance = 1.0f;
    static constexpr float kKickBlastForce = 700.0f;
    static constexpr int kKickBlastDamage = 250;
    static constexpr float kKickLegRest = 0.6f; ///< Leg z at rest, and where it comes back to.
    static constexpr float kKickLegOut = 1.35f; ///< Leg z at which the kick lands.
    static constexpr float kStride = 3.5f;      ///< Ground distance between footsteps.
    static constexpr float kSwimStroke = 5.0f;  ///< Distance between strokes in water.
    static constexpr float kStepCheckSeconds = 0.1f;
    static constexpr float kFallingFastSpeed = -8.0f; ///< Vertical speed that makes a landing heard.
    static constexpr float kLedgeHeight = 1.0f;       ///< Ground this much higher stops the walk.
    static constexpr float kFloatDepth = 0.5f;        ///< Water this far above the centre lifts it.
    static constexpr float kWaterLift = 12.0f;
    static constexpr float kGravity = -11.0f;
    static constexpr float kWaterDrag = 100.0f; ///< Per second and kg, against the motion.
    static constexpr int kLavaDamage = 1000;    ///< A step into lava.
    static constexpr float kLookScale = 0.012f; ///< Of a drag, times the sensitivity.
    static constexpr float kViewFollow = 10.0f; ///< Share of the gap the view closes per second.

    cCharacterController();
    ~cCharacterController() override;

    void create(Tovk::cGameWorld* world) override;
    void destroy() override;
    void update(float dt) override;
    /// Physics worker: the movement forces.
    void physicsUpdate(float dt) override;
    /// May run on the physics worker: records a contact on a level surface and a thrown object's strike.
    void handleHit(cCollisionInfo& info, Tovk::cActor* other) override;
    int addDamage(int amount, Tovk::vec3 position, cActorDestroyable* source, int& bonus) override;
    /// The whole damage of the blast, however far from its centre.
    void inExplosionArea(Tovk::vec3 centre, float radius, float distance, float force, int damage,
                         bool flag) override;
    /// Tells the gameplay world that the player died; no "Destroyed" event.
    void imDestroyed() override;
    Tovk::BulletRigidBody* getBone() override { return mBody; }
    /// The body keeps its own group whatever asks for the destroyables' filter.
    void setCollisionFiltering() override;

    /// Z: the world's camera looks against it.
    Tovk::vec3 getLookVect() const;
    /// The kick button: starts a kick unless one is under way.
    void startKick();

    /// Written by the world each frame before the update: the stick beyond its dead zone.
    void setMoveInput(float forward, float back, float left, float right);
    /// Written by the world each frame before the update: the drag since the last frame.
    void setLookInput(float dx, float dy);

    float getYaw() const { return mYaw; }
    float getPitch() const { return mPitch; }
    float getHeadBob() const { return mHeadBob; }
    float getForwardSpeed() const { return mForwardSpeed; }
    float getSideSpeed() const { return mSideSpeed; }
    float getInputForward() const { return mInputForward; }
    float getInputBack() const { return mInputBack; }
    float getInputLeft() const { return mInputLeft; }
    float getInputRight() const { return mInputRight; }
    bool isSwimming() const { return mSwimming; }
    bool isOnGround() const { return mOnGround; }
    int getKickState() const { return mKickState; }
    Tovk::vec3 getKickLegPos() const { return mKickLegPos; }
    Tovk::cRenderNodeModel* getKickLeg() const { return mKickLeg; }

protected:
    /// The movement of one physics step: damping, ledge probes, speeds and the push.
    void simulate(float dt);
    /// The kick lands: every destroyable beside the kick line is shoved, and hurt by its kind.
    void kick();
    /// The kick line, in the ground plane, from the position to kKickReach along -Z.
    bool withinKickLine(Tovk::vec3 point) const;

private:
    /// The damage that thrown objects dealt in the contacts since the last update.
    void applyThrownStrikes();
    /// The damage road of addDamage; `struck` when the source was a zombie or thrown, at `from`.
    int takeDamage(int amount, Tovk::vec3 position, cActorDestroyable* source, bool struck, Tovk::vec3 from,
                   int& bonus);
    void playFootsteps();
    void playLanding();
    void floatOrWalk(float dt);
    void updateKickAnim(float dt);
    void updateCamera(float dt);
    void placeKickLeg();
    int groundTypeHere() const;
    float waterLevel() const;
    Tovk::vec3 axisX() const;
    Tovk::vec3 axisZ() const;

    Tovk::BulletShapeCapsule* mCapsule = nullptr; ///< Owned; the body is mBody.
    float mCapsuleHeight = 0.8f;                  ///< Of the capsule's middle part.
    float mCapsuleRadius = 1.0f;
    float mYaw = 0.0f;          ///< Heading of the movement, radians.
    float mPitch = 0.0f;        ///< View pitch, -1 to 1.
    float mForwardSpeed = 0.0f; ///< Along -Z, signed.
    float mSideSpeed = 0.0f;    ///< Along -X, signed.
    float mYawTarget = 0.0f;
    float mPitchTarget = 0.0f; ///< -1 to 1.
    float mLookDeltaX = 0.0f;
    float mLookDeltaY = 0.0f;
    float mInputForward = 0.0f; ///< Stick amounts beyond the dead zone.
    float mInputBack = 0.0f;
    float mInputLeft = 0.0f;
    float mInputRight = 0.0f;
    float mMaxSpeed = 8.0f;
    float mAcceleration = 15.0f; ///< Speed per second at full input.
    float mDeceleration = 20.0f; ///< Speed per second without input.
    float mLookSensitivity = 4.0f;
    float mHeadBob = 0.0f; ///< 0.05 x sin(1.5 x bob phase).
    float mBobPhase = 0.0f;
    float mStepDistance = 0.0f; ///< Ground covered since the last footstep.
    float mStepTimer = 0.0f;    ///< Seconds to the next footstep check.
    Tovk::vec3 mLastStepPos;
    Tovk::vec3 mGroundContact;
    bool mOnGround = false; ///< A contact on a level surface since the last update.
    bool mOnActor = false;  ///< That contact was with an actor.
    bool mFallingFast = false;
    bool mWasHit = false; ///< Damage arrived since the last update.
    bool mSwimming = false;
    Tovk::cRenderNodeModel* mKickLeg = nullptr;         ///< Owned; shown while kicking.
    int mKickState = 0;                                 ///< 0 idle, 1 kicking out, 2 pulling back.
    Tovk::vec3 mKickLegPos{-0.11f, 1.0f, kKickLegRest}; ///< In the heading frame.
    int mThrownDamage = 0;  ///< Impact damage of thrown objects since the last update.
    Tovk::vec3 mThrownFrom; ///< Where the last of them was.
};
