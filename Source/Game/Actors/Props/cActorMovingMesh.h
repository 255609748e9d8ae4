#pragma once

#include "Core/math/vec3.h"
#include "Game/Actors/Base/cActorDestroyable.h"

#include <atomic>
#include <vector>

namespace Tovk
{
struct vec2;
class cRenderNodeModel;
class cDebugBoxPrimitive;
} // namespace Tovk

/// A rectangle on the ground plane.
struct sRect
{
    float mMinX = 0.0f;
    float mMaxX = 0.0f;
    float mMinY = 0.0f;
    float mMaxY = 0.0f;
};

/// An axis-aligned box.
struct sBox
{
    float mMinX = 0.0f;
    float mMinY = 0.0f;
    float mMinZ = 0.0f;
    float mMaxX = 0.0f;
    float mMaxY = 0.0f;
    float mMaxZ = 0.0f;
};

/// Pushes a circle of radius r out of the rectangle; true when they touched.
bool resolveCollision(Tovk::vec2& point, float radius, const sRect& rect);
/// Pushes a sphere of radius r out of the box; true when they touched.
bool resolveCollision(Tovk::vec3& point, float radius, const sBox& box);

/// A prop that travels in a straight line between where it was placed (A) and A + MoveBy (B) in
/// MoveTime seconds when a level link starts it, and may come back by itself after MoveBackTime
/// seconds at B. It holds still in every frame the player's vehicle touches it.
class cActorMovingMesh : public cActorDestroyable
{
    TOVK_OBJECT(cActorMovingMesh, cActorDestroyable)
public:
    static void registerClass();

    cActorMovingMesh();
    ~cActorMovingMesh() override;

    void create(Tovk::cGameWorld* world) override;
    void destroy() override;
    void update(float dt) override;
    void setPosition(const Tovk::vec3& position) override;
    void handleHit(cCollisionInfo& info, Tovk::cActor* other) override;

    /// Level action: toward B unless already headed there.
    void startMovingAB(int parameterType, const void* parameter);
    /// Level action: turns the direction round and starts.
    void startMoving(int parameterType, const void* parameter);

    Tovk::vec3 getMoveBy() const { return mMoveBy; }
    void setMoveBy(const Tovk::vec3& offset) { mMoveBy = offset; }
    float getMoveTime() const { return mMoveTime; }
    void setMoveTime(float seconds) { mMoveTime = seconds; }
    float getMoveBackTime() const { return mMoveBackTime; }
    void setMoveBackTime(float seconds) { mMoveBackTime = seconds; }

protected:
    Tovk::vec3 mMoveBy{1.0f, 0.0f, 0.0f};
    float mMoveTime = 2.0f;     ///< Seconds from A to B.
    float mMoveBackTime = 0.0f; ///< Seconds at B before returning; 0 or less stays.
    float mBackTimer = 0.0f;
    Tovk::vec3 mPointB;
    Tovk::vec3 mPointA;
    bool mMoving = false;
    /// The player's vehicle touched it this frame; set by handleHit, possibly on the physics worker.
    std::atomic<bool> mVehicleTouch{false};
    float mElapsed = 0.0f;                              ///< 0 at A, MoveTime at B.
    Tovk::cRenderNodeModel* mDebugPath = nullptr;       ///< Owned debug view of the path.
    std::vector<Tovk::cDebugBoxPrimitive*> mDebugBoxes; ///< Owned debug view of the body.
    bool mForward = false;                              ///< Toward B.
    bool mEndsSet = false;                              ///< A and B were taken at the first create.
};

/// A moving mesh that shakes its model for a moment when it is damaged.
class cActorBaseGate : public cActorMovingMesh
{
    TOVK_OBJECT(cActorBaseGate, cActorMovingMesh)
public:
    static void registerClass();

    static constexpr float kShakeAmplitude = 0.25f;
    static constexpr float kShakeDecay = 5.0f; ///< Amplitude lost per second.

    ~cActorBaseGate() override;

    void update(float dt) override;
    int addDamage(int amount, Tovk::vec3 position, cActorDestroyable* source, int& bonus) override;

protected:
    float mShakeAmplitude = 0.0f;
    float mShakeDecay = 0.0f;
    Tovk::vec3 mShakeOffset; ///< A random direction times the amplitude; zero when the draw is zero.
};
