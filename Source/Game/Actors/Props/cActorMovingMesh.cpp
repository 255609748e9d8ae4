/*
 * Slides a mesh between two points, shakes a gate that takes damage, and pushes circles and
 * spheres out of boxes. mElapsed is the place on the path, 0 at A and mMoveTime at B, and mForward
 * is the direction; the actions only set flags, and update does the moving. A vehicle hit blocks
 * the next update's movement. The gate runs the movement first and then lays its shake over the
 * render matrix, leaving the body alone.
 */
#include "Game/Actors/Props/cActorMovingMesh.h"

#include "Core/math/RandomFraction.h"
#include "Core/math/vec2.h"
#include "Core/object/cClassRegistration.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/render/cRenderNode.h"
#include "Core/world/cDebugBoxPrimitive.h"
#include "Game/Actors/Triggers/PlayerPresence.h"

#include <LinearMath/btTransform.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
constexpr float kInsideSquared = 0.0001f;

} // namespace

// Works from q, the point of the rectangle nearest to p. Returns true when the circle overlapped
// and p was changed.
bool resolveCollision(Tovk::vec2& p, float r, const sRect& rect)
{
    const Tovk::vec2 q(std::clamp(p.x, rect.mMinX, rect.mMaxX), std::clamp(p.y, rect.mMinY, rect.mMaxY));
    const float dx = p.x - q.x;
    const float dy = p.y - q.y;
    const float s = dx * dx + dy * dy;
    // A distance of up to 0.01 from the rectangle counts as inside, which also keeps the division
    // by d below away from zero.
    if (s <= kInsideSquared)
    {
        // The centre is inside: out across the nearest side, the earlier side winning a tie.
        const float distances[4] = {std::fabs(p.x + r - rect.mMinX), std::fabs(p.x - r - rect.mMaxX),
                                    std::fabs(p.y + r - rect.mMinY), std::fabs(p.y - r - rect.mMaxY)};
        // For a rectangle of 0..10 on both axes, r = 1 and p = (2, 5), the distances are 3, 9, 6
        // and 6: side 0 wins and p.x becomes -1.
        int best = 0;
        for (int i = 1; i < 4; ++i)
            if (distances[i] < distances[best])
                best = i;
        switch (best)
        {
        case 0:
            p.x = rect.mMinX - r;
            break;
        case 1:
            p.x = rect.mMaxX + r;
            break;
        case 2:
            p.y = rect.mMinY - r;
            break;
        default:
            p.y = rect.mMaxY + r;
            break;
        }
        return true;
    }
    if (s < r * r)
    {
        const float d = std::sqrt(s);
        // Stretches the offset from d to r: with d = 0.5 and r = 2 the push is 3, so 0.5 grows by
        // 1.5 to 2.
        const float push = (r - d) / d;
        p.x += dx * push;
        p.y += dy * push;
        return true;
    }
    return false;
}

bool resolveCollision(Tovk::vec3& p, float r, const sBox& box)
{
    const Tovk::vec3 q(std::clamp(p.x, box.mMinX, box.mMaxX), std::clamp(p.y, box.mMinY, box.mMaxY),
                       std::clamp(p.z, box.mMinZ, box.mMaxZ));
    const Tovk::vec3 away = p - q;
    const float s = away.lengthSquared();
    if (s <= kInsideSquared)
    {
        // Inside: a push of r away from the centre, not out to the surface.
        const Tovk::vec3 n = p - Tovk::vec3(0.5f * (box.mMinX + box.mMaxX), 0.5f * (box.mMinY + box.mMaxY),
                                            0.5f * (box.mMinZ + box.mMaxZ));
        const float length = n.length();
        // At the box's centre there is no direction to push in; p stays put, yet the result is
        // still true.
        if (length > kInsideSquared)
            p = p + n * (r / length);
        return true;
    }
    if (s < r * r)
    {
        const float d = std::sqrt(s);
        p = p + away * ((r - d) / d);
        return true;
    }
    return false;
}

void cActorMovingMesh::registerClass()
{
    Tovk::cAttributes moving;
    moving.groupName = "MovingMesh";
    Tovk::cAttributes action;
    action.flags = Tovk::cAttributes::kActorScript | Tovk::cAttributes::kActorAction;
    Reflect::begin();
    Reflect::property("MoveBy", &cActorMovingMesh::getMoveBy, &cActorMovingMesh::setMoveBy, false, moving);
    Reflect::property("MoveTime", &cActorMovingMesh::getMoveTime, &cActorMovingMesh::setMoveTime, false,
                      moving);
    Reflect::property("MoveBackTime", &cActorMovingMesh::getMoveBackTime, &cActorMovingMesh::setMoveBackTime,
                      false, moving);
    Reflect::action("startMovingAB", &cActorMovingMesh::startMovingAB, action);
    Reflect::action("startMoving", &cActorMovingMesh::startMoving, action);
}

cActorMovingMesh::cActorMovingMesh() = default;

cActorMovingMesh::~cActorMovingMesh()
{
    // Needed for an actor deleted without destroy, which otherwise leaves these empty.
    delete mDebugPath;
    for (Tovk::cDebugBoxPrimitive* box : mDebugBoxes)
        delete box;
}

void cActorMovingMesh::create(Tovk::cGameWorld* world)
{
    cActorDestroyable::create(world);
    // Virtualization creates the actor again later; the ends stay where the level put them.
    if (!mEndsSet)
    {
        mEndsSet = true;
        mPointA = mPosition;
        mPointB = mPointA + mMoveBy;
    }
}

void cActorMovingMesh::destroy()
{
    cActorDestroyable::destroy();
    delete mDebugPath;
    mDebugPath = nullptr;
    for (Tovk::cDebugBoxPrimitive* box : mDebugBoxes)
        delete box;
    mDebugBoxes.clear();
}

void cActorMovingMesh::setPosition(const Tovk::vec3& position)
{
    cActorDestroyable::setPosition(position);
}

void cActorMovingMesh::handleHit(cCollisionInfo& info, Tovk::cActor* other)
{
    cActorDestroyable::handleHit(info, other);
    // Only noted here; the flag takes effect in the next update.
    if (PlayerPresence::isVehicle(other))
        mVehicleTouch = true;
}

void cActorMovingMesh::startMoving(int, const void*)
{
    mMoving = true;
    // mElapsed is kept, so a call in mid travel turns the mesh round where it is.
    mForward = !mForward;
}

void cActorMovingMesh::startMovingAB(int, const void*)
{
    // Unlike startMoving this never turns the mesh back: it does nothing while the mesh heads for
    // B or waits there.
    if (mForward)
        return;
    mForward = true;
    mMoving = true;
}

void cActorMovingMesh::update(float dt)
{
    cActorDestroyable::update(dt);
    if (mMoving && !mVehicleTouch)
    {
        // Without a travel time the mesh jumps straight to the end it is headed for.
        float f = mForward ? 1.0f : 0.0f;
        if (mMoveTime > 0.0f)
            f = mElapsed / mMoveTime;
        setPosition(mPointA + (mPointB - mPointA) * f);
        // The same counter runs up toward B and down toward A, so the way back retraces the path:
        // at 1 of 4 seconds the mesh is a quarter of the way from A in either direction.
        mElapsed += mForward ? dt : -dt;
        if (mElapsed > mMoveTime)
        {
            mMoving = false;
            mElapsed = mMoveTime;
            // A wait of zero or less leaves the mesh at B until startMoving is called.
            mBackTimer = mMoveBackTime;
        }
        if (mElapsed <= 0.0f)
        {
            mMoving = false;
            mElapsed = 0.0f;
        }
    }
    // The wait runs even while a vehicle touches the mesh; the touch holds back the movement
    // alone. Turning the mesh round by startMoving clears mForward and so stops the countdown.
    if (mForward && mElapsed >= mMoveTime && mBackTimer > 0.0f)
    {
        mBackTimer -= dt;
        if (mBackTimer <= 0.0f)
        {
            mForward = false;
            mMoving = true;
        }
    }
    // Lasts for one update, so the hit has to be reported again each frame to keep the mesh held.
    mVehicleTouch = false;
}

void cActorBaseGate::registerClass()
{
    Reflect::begin();
}

cActorBaseGate::~cActorBaseGate() = default;

int cActorBaseGate::addDamage(int amount, Tovk::vec3 position, cActorDestroyable* source, int& bonus)
{
    // A further hit restarts the shake at full strength and does not add to what is left.
    mShakeAmplitude = kShakeAmplitude;
    mShakeDecay = kShakeDecay;
    return cActorDestroyable::addDamage(amount, position, source, bonus);
}

void cActorBaseGate::update(float dt)
{
    cActorMovingMesh::update(dt);
    if (mShakeAmplitude <= 0.0f)
        return;
    // Draws each axis in -1..1; scaling to mShakeAmplitude below leaves only the direction random.
    Tovk::vec3 v(2.0f * Tovk::randomFraction() - 1.0f, 2.0f * Tovk::randomFraction() - 1.0f,
                 2.0f * Tovk::randomFraction() - 1.0f);
    const float length = v.length();
    // A zero draw leaves the model where the body is.
    mShakeOffset = length > 0.0f ? v * (mShakeAmplitude / length) : Tovk::vec3(0.0f, 0.0f, 0.0f);
    // Falls linearly, so a shake lasts about kShakeAmplitude / kShakeDecay seconds, and it runs
    // down even without a body or node.
    mShakeAmplitude -= dt * mShakeDecay;
    if (!mBody || !mNode)
        return;
    float m[16];
    // Starting from the body's matrix each frame keeps the offsets from adding up.
    mBody->getMatrix().getOpenGLMatrix(m);
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            m[4 * column + row] *= mScale;
    // The y offset is left out, so the gate shakes sideways and never lifts or sinks.
    m[12] += mShakeOffset.x;
    m[14] += mShakeOffset.z;
    mNode->setTransformMatrix(m);
}
