/*
 * Makes a power-up that keeps working for some seconds after its death. Until then update leaves
 * everything to the base; activated() loads the trap model, sets the time and damage for the level
 * and starts the blade sound. From then on update turns the blade, draws zombies in, cuts those
 * close by at intervals and reports the trap to the gameplay world when its time has run out. The
 * sound is stopped both in destroy and in the destructor.
 */
#include "Game/Actors/Powerups/cActorPowerupDeathTrap.h"

#include "Core/audio/cSoundSource.h"
#include "Core/object/cClassRegistration.h"
#include "Core/object/dyn_cast.h"
#include "Core/render/cRenderNode.h"
#include "Core/render/cRenderResource.h"
#include "Core/world/cGameWorld.h"
#include "Game/Actors/Base/GameplayWorld.h"
#include "Game/Audio/cSoundMgr.h"
#include "Game/World/cGameWorldApocalypse.h"

#include <cstring>

namespace
{
struct sTrapLevel
{
    float seconds;
    int damage;
};
constexpr sTrapLevel kTrapLevels[] = {{6.0f, 400}, {8.0f, 600}, {10.0f, 800}};
// A level outside 1 to 3 (a tier-3 vehicle's trap is level 4) keeps the damage of that case but lasts
// as long as the shortest trap: without a time of its own it would never end.
constexpr sTrapLevel kTrapOther{6.0f, 400};

constexpr auto kCutSound = static_cast<eSoundTypes::Enum>(2); ///< The bullet's hit on a zombie.
constexpr float kDegrees = static_cast<float>(M_PI) / 180.0f;
} // namespace

void cActorPowerupDeathTrap::registerClass()
{
    Reflect::begin();
}

cActorPowerupDeathTrap::~cActorPowerupDeathTrap()
{
    stopBladeSound();
}

void cActorPowerupDeathTrap::activated()
{
    if (mWorld)
    {
        // A node left from an earlier activation is freed first; deleting null does nothing.
        delete mNode;
        mNode = nullptr;
        Tovk::cRenderResModel model(kTrapModel, 0);
        model.loadWithGeometry();
        mNode = new Tovk::cRenderNodeModel(mWorld->getRenderWorld(), model);
        // -1 stands for a model without the blade mesh. placeModel then places the trap as a whole
        // and skips the turning.
        mBladeMesh = -1;
        for (int mesh : Tovk::cRenderNodeModel::getSubMeshIDs(mNode->getHandle(), true))
        {
            const char* name = mNode->getMeshName(mesh);
            if (name && std::strcmp(name, kBladeMesh) == 0)
            {
                mBladeMesh = mesh;
                break;
            }
        }
    }
    const int row = levelRow();
    const sTrapLevel level = row >= 0 ? kTrapLevels[row] : kTrapOther;
    mRemainingTime = level.seconds;
    mDamage = level.damage;
    mBladeSound.play(kBladeSound, mPosition, true, kBladeVolume);
    // Places the new node now; otherwise it would keep its initial transform until the next
    // update.
    placeModel();
}

void cActorPowerupDeathTrap::update(float dt)
{
    if (!mActivated)
    {
        cActorPowerup::update(dt);
        return;
    }
    mBladeAngle += kBladeTurnRate * dt;
    placeModel();
    // In the editor the blade still turns, but zombies are left alone and the time does not run.
    if (!mWorld || mWorld->isEditorMode())
        return;
    pullZombies(dt);
    cutZombies(dt);
    if (mRemainingTime > 0.0f)
    {
        mRemainingTime -= dt;
        // Once the time is below zero the outer test fails, so the trap is reported a single time
        // even if it is updated again.
        if (mRemainingTime < 0.0f)
            if (cGameWorldApocalypse* game = gameplayWorld(mWorld))
                game->destroyableDestroyed(this);
    }
}

void cActorPowerupDeathTrap::placeModel()
{
    if (!mNode)
        return;
    cGameWorldApocalypse* game = gameplayWorld(mWorld);
    // Without a gameplay world to ask for the ground, the trap stands at its own height.
    const float ground = game ? game->getGroundHeight(mPosition.x, mPosition.z) : mPosition.y;
    mNode->setTransform(mPosition.x, ground, mPosition.z, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
    if (mBladeMesh < 0)
        return;
    const float* relative = nullptr;
    mNode->getMeshTransformMatrices(mBladeMesh, &relative, nullptr);
    // Elements 12 to 14 hold the translation of the matrix. They are handed back unchanged because
    // setMeshTransform takes a full transform, and zeros would move the blade away from its place
    // in the model.
    const float tx = relative ? relative[12] : 0.0f;
    const float ty = relative ? relative[13] : 0.0f;
    const float tz = relative ? relative[14] : 0.0f;
    mNode->setMeshTransform(mBladeMesh, tx, ty, tz, 0.0f, mBladeAngle * kDegrees, 0.0f, 1.0f, 1.0f, 1.0f);
}

void cActorPowerupDeathTrap::pullZombies(float dt)
{
    cGameWorldApocalypse* game = gameplayWorld(mWorld);
    if (!game)
        return;
    // The square of twice the radius: the pull reaches twice as far as the cut. A radius of 5
    // would give 100, a reach of 10.
    const float reach2 = 4.0f * mRadius * mRadius;
    for (cActorDestroyable* actor : game->mOtherDestroyables)
    {
        if (!actor || actor->getSideCode() != eSideCode::Zombie)
            continue;
        const Tovk::vec3 at = actor->getPosition();
        Tovk::vec3 towards = mPosition - at;
        const float d2 = towards.lengthSquared();
        // A zombie exactly at the centre has no direction to be pulled in, and its zero vector
        // must not be normalized.
        if (d2 >= reach2 || d2 <= 0.0f)
            continue;
        towards.normalize();
        // The step depends on the time passed and not on the distance, so zombies approach at a
        // constant speed.
        actor->setPosition(at + towards * (kPullRate * dt));
    }
}

void cActorPowerupDeathTrap::cutZombies(float dt)
{
    // A cut falls due when the timer drops below zero. With an interval of 0.5 s and steps of 0.2
    // s it runs 0.3, 0.1, -0.1, so the third update cuts. The timer is then set afresh, so one
    // long step still makes one cut.
    if (mTickTimer >= 0.0f)
        mTickTimer -= dt;
    if (mTickTimer >= 0.0f)
        return;
    mTickTimer = kTickSeconds;
    cGameWorldApocalypse* game = gameplayWorld(mWorld);
    if (!game)
        return;
    bool hit = false;
    // Copied: a lethal cut may take the zombie off the list during the call.
    const std::vector<cActorDestroyable*> targets = game->mOtherDestroyables;
    for (cActorDestroyable* actor : targets)
    {
        if (!actor || actor->getSideCode() != eSideCode::Zombie)
            continue;
        if ((actor->getPosition() - mPosition).lengthSquared() >= mRadius * mRadius)
            continue;
        // Each cut deals a tenth of the level's damage, 60 for 600. The area is one unit wider
        // than the test above, so zombies near the edge that passed it lie well inside.
        actor->inExplosionArea(mPosition, mRadius + 1.0f, kCutDistance, kCutForce, mDamage / 10, true);
        hit = true;
    }
    // One sound per round of cuts, however many zombies were hit.
    if (hit)
        if (cSoundMgr* sounds = cSoundMgr::mSingleton)
            sounds->playSound(kCutSound, mPosition, 1.0f);
}

void cActorPowerupDeathTrap::destroy()
{
    stopBladeSound();
    cActorPowerup::destroy();
}

void cActorPowerupDeathTrap::stopBladeSound()
{
    // The source is reached through mBladeSound, so it has to be stopped before the reference is
    // cleared. destroy and the destructor may both come here, hence the test for null.
    if (Tovk::cSoundSource* source = mBladeSound.getSource())
        source->stop();
    mBladeSound.clearReference();
}
