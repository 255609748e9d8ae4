/*
 * Slows what is inside a bubble and lets it go when it leaves or the bubble ends. create builds
 * the model node and enters the bubble in a list shared by all bubbles; update then runs the life
 * down, blinks, turns the meshes and refreshes the held zombies and projectiles. Zombies are
 * gathered afresh on every update, while projectiles are tracked singly so that a release can
 * first ask the other bubbles in the list. destroy frees what is still held, leaves the list and
 * deletes the node before the base class takes over.
 */
#include "Game/Actors/Powerups/cActorTimeBubble.h"

#include "Core/object/cClassRegistration.h"
#include "Core/object/dyn_cast.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/render/cRenderNode.h"
#include "Core/world/cGameWorld.h"
#include "Game/Actors/Base/GameplayWorld.h"
#include "Game/Actors/Projectiles/cActorProjectile.h"
#include "Game/Actors/Zombies/cActorZombie.h"
#include "Game/World/cGameWorldApocalypse.h"

#include <algorithm>

namespace
{
constexpr int kShownFlag = 1;
constexpr int kEditorFlag = 2;

// The live bubbles, so that one of them can tell whether another still holds a projectile. Main
// thread only.
std::vector<cActorTimeBubble*>& liveBubbles()
{
    // The list holds raw pointers, so a bubble must be out of it before its memory goes.
    static std::vector<cActorTimeBubble*> bubbles;
    return bubbles;
}

void forget(cActorTimeBubble* bubble)
{
    auto& bubbles = liveBubbles();
    // Does nothing for a bubble that is not listed, so destroy and the destructor may both call
    // it.
    bubbles.erase(std::remove(bubbles.begin(), bubbles.end(), bubble), bubbles.end());
}

Tovk::vec3 projectilePosition(cActorProjectile& projectile)
{
    // The body is asked first because a projectile copies the body's position into its own only
    // during its update.
    if (Tovk::BulletRigidBody* body = projectile.getBone())
    {
        const btVector3 at = body->getMatrixNow().getOrigin();
        return Tovk::vec3(at.x(), at.y(), at.z());
    }
    return projectile.getPosition();
}
} // namespace

void cActorTimeBubble::registerClass()
{
    Reflect::begin();
}

cActorTimeBubble::cActorTimeBubble()
{
    mAreaModelFile = kModel;
    mMarkerModelFile = kModel;
}

cActorTimeBubble::~cActorTimeBubble()
{
    // Covers a bubble deleted without destroy; after destroy both steps have nothing left to do,
    // as the node pointer is null.
    forget(this);
    delete mModelNode;
}

float cActorTimeBubble::lifeForLevel(int level)
{
    switch (level)
    {
    case 1:
        return 15.0f;
    case 2:
        return 20.0f;
    default:
        return 10.0f;
    }
}

void cActorTimeBubble::create(Tovk::cGameWorld* world)
{
    mScale = 1.0f;
    Tovk::cActor::create(world);
    if (world)
    {
        // A second create replaces the node instead of leaking the first.
        delete mModelNode;
        mModelNode = new Tovk::cRenderNodeModel(world->getRenderWorld(), mAreaModelFile.c_str(), 0);
        mModelNode->setFlags(kEditorFlag, false);
        setRenderNodeTransform();
    }
    mRemainingLife = lifeForLevel(mLevel);
    // Makes the first update read the level again. A bubble created at level 0 has 10 s; if its
    // spawner then sets level 2, that update raises it to 20 s.
    mLifeFromLevel = false;
    mActive = true;
    if (std::find(liveBubbles().begin(), liveBubbles().end(), this) == liveBubbles().end())
        liveBubbles().push_back(this);
}

void cActorTimeBubble::setRenderNodeTransform()
{
    if (!mModelNode)
        return;
    const Tovk::quat& q = mOrientation;
    mModelNode->setTransform(mPosition.x, mPosition.y, mPosition.z, q.x, q.y, q.z, q.w, mScale * mScaleMod.x,
                             mScale * mScaleMod.y, mScale * mScaleMod.z);
}

bool cActorTimeBubble::hasRenderNode(Tovk::cRenderNode* node)
{
    return node && node == mModelNode;
}

bool cActorTimeBubble::holdsPoint(const Tovk::vec3& point) const
{
    const float dx = point.x - mPosition.x;
    const float dz = point.z - mPosition.z;
    // The edge itself is outside: an offset of (9, 12) gives 81 + 144 = 225, which is not below 15
    // squared. An inactive bubble holds nothing, which lets another one release a projectile they
    // shared.
    return mActive && dx * dx + dz * dz < kRadius * kRadius;
}

void cActorTimeBubble::update(float dt)
{
    if (!mActive || !mWorld || mWorld->isEditorMode())
        return;
    // Whoever spawned the bubble may have set its level since create.
    if (!mLifeFromLevel)
    {
        mRemainingLife = lifeForLevel(mLevel);
        mLifeFromLevel = true;
    }
    if (mRemainingLife > 0.0f)
        mRemainingLife -= dt;
    if (mRemainingLife <= kBlinkFrom)
    {
        if (!mBlinking)
        {
            mBlinking = true;
            mBlinkShown = true;
            // Starts shown with the timer at zero, so the next update already hides the model, and
            // it then toggles every 0.15 s or a little later.
            mBlinkTimer = 0.0f;
        }
        else
        {
            mBlinkTimer -= dt;
            updateBlinking();
        }
    }
    // In a world that is not the gameplay one the bubble still ages and blinks, but slows nothing
    // and is not released.
    if (!gameplayWorld(mWorld))
        return;
    animate(dt);
    if (mRemainingLife <= 0.0f)
    {
        // Switched off before the release, so a later update returns at the top. What the bubble
        // holds is let go in destroy, not here.
        mActive = false;
        mWorld->releaseActor(this);
        return;
    }
    updateZombies();
    updateProjectiles();
}

void cActorTimeBubble::updateBlinking()
{
    if (mBlinkTimer > 0.0f)
        return;
    mBlinkTimer = kBlinkSeconds;
    mBlinkShown = !mBlinkShown;
    if (mModelNode)
        mModelNode->setFlags(kShownFlag, mBlinkShown);
}

void cActorTimeBubble::animate(float dt)
{
    mSpinAngle += kSpinRate * dt;
    if (!mModelNode)
        return;
    bool first = true;
    for (int mesh : Tovk::cRenderNodeModel::getSubMeshIDs(mModelNode->getHandle(), true))
    {
        const float* relative = nullptr;
        mModelNode->getMeshTransformMatrices(mesh, &relative, nullptr);
        // Setting the mesh transform replaces all of it, so the mesh's offset is read back from
        // elements 12 to 14 of its matrix and passed in again. Without it the meshes would lose
        // their place in the model. The first mesh turns against the others.
        const float tx = relative ? relative[12] : 0.0f;
        const float ty = relative ? relative[13] : 0.0f;
        const float tz = relative ? relative[14] : 0.0f;
        mModelNode->setMeshTransform(mesh, tx, ty, tz, 0.0f, first ? -mSpinAngle : mSpinAngle, 0.0f, 1.0f,
                                     1.0f, 1.0f);
        first = false;
    }
}

void cActorTimeBubble::updateZombies()
{
    cGameWorldApocalypse* game = gameplayWorld(mWorld);
    // Zombies that moved out since the last update are told before the list is refilled, since
    // afterwards nothing would remember them. Weak pointers skip those that have died. Unlike
    // holdsPoint, the distance here includes height.
    for (const Tovk::weak_ptr<cActorZombie>& entry : mZombiesInside)
    {
        cActorZombie* zombie = entry.get();
        if (zombie && (zombie->getPosition() - mPosition).lengthSquared() >= kRadius * kRadius)
            zombie->leaveTimeBubble();
    }
    mZombiesInside.clear();
    for (cActorDestroyable* actor : game->mOtherDestroyables)
    {
        auto* zombie = Tovk::dyn_cast<cActorZombie>(actor);
        if (!zombie || (zombie->getPosition() - mPosition).lengthSquared() >= kRadius * kRadius)
            continue;
        // Called on every update for a zombie that stays inside, not only on entry.
        zombie->enterIntoTheTimeBubble();
        mZombiesInside.emplace_back(zombie);
    }
}

void cActorTimeBubble::updateProjectiles()
{
    cGameWorldApocalypse* game = gameplayWorld(mWorld);
    for (const Tovk::weak_ptr<cActorProjectile>& entry : game->getProjectiles())
    {
        cActorProjectile* projectile = entry.get();
        if (!projectile)
            continue;
        auto held = std::find_if(mProjectilesHeld.begin(), mProjectilesHeld.end(),
                                 [projectile](const auto& h) { return h.get() == projectile; });
        if (holdsPoint(projectilePosition(*projectile)))
        {
            // Repeated on every update; slowDown ignores the repeats. The projectile is listed
            // even if another bubble slowed it first, so that whichever bubble loses it last can
            // restore its speed.
            projectile->slowDown(kProjectileFactor, true);
            if (held == mProjectilesHeld.end())
                mProjectilesHeld.emplace_back(projectile);
        }
        else if (held != mProjectilesHeld.end())
        {
            mProjectilesHeld.erase(held);
            release(*projectile);
        }
    }
    // The loop above visits only projectiles the world still lists, so entries for dead ones are
    // dropped here.
    mProjectilesHeld.erase(std::remove_if(mProjectilesHeld.begin(), mProjectilesHeld.end(),
                                          [](const auto& h) { return h.expired(); }),
                           mProjectilesHeld.end());
}

void cActorTimeBubble::release(cActorProjectile& projectile)
{
    const Tovk::vec3 at = projectilePosition(projectile);
    // With a projectile inside bubbles A and B, leaving A finds B still holding it and changes
    // nothing; leaving B later finds no holder and restores the speed.
    for (cActorTimeBubble* other : liveBubbles())
        if (other != this && other->mWorld == mWorld && other->holdsPoint(at))
            return;
    projectile.slowDown(0.0f, false);
}

void cActorTimeBubble::releaseAll()
{
    // Switched off first, so when overlapping bubbles end one after another, the last finds no
    // holder left and frees the projectile.
    mActive = false;
    for (const Tovk::weak_ptr<cActorProjectile>& entry : mProjectilesHeld)
        if (cActorProjectile* projectile = entry.get())
            release(*projectile);
    mProjectilesHeld.clear();
}

void cActorTimeBubble::destroy()
{
    for (const Tovk::weak_ptr<cActorZombie>& entry : mZombiesInside)
        if (cActorZombie* zombie = entry.get())
            zombie->leaveTimeBubble();
    mZombiesInside.clear();
    // Needs mWorld and mPosition to find other holders, so it runs before the base class's
    // destroy.
    releaseAll();
    forget(this);
    delete mModelNode;
    mModelNode = nullptr;
    cActorArea::destroy();
}
