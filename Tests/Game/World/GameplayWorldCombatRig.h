#pragma once
// What the combat tests share: the real free-roam world over the test ground with its combat state
// in reach, and destroyables that remember what reached them.

#include "Support/GameplayWorldRig.h"

#include "Game/Actors/Base/cActorDestroyable.h"
#include "Game/World/cCollisionInfo.h"
#include "Game/World/cGameWorldFreeRoam.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace combattest
{

/// The free-roam world with the records of its combat operations open to the tests.
class tCombatWorld : public cGameWorldFreeRoam
{
public:
    using cGameWorldFreeRoam::cGameWorldFreeRoam;

    using cGameWorldApocalypse::mBulletTime;
    using cGameWorldApocalypse::mBulletTimeRemaining;
    using cGameWorldApocalypse::mBulletTimeScale;
    using cGameWorldApocalypse::mDecals;
    using cGameWorldApocalypse::mDelayedDamages;
    using cGameWorldApocalypse::mElectricCharges;
    using cGameWorldApocalypse::mExplosionExceptions;
    using cGameWorldApocalypse::mExplosionQueue;
    using cGameWorldApocalypse::mHpBarList;
    using cGameWorldApocalypse::mImplosionAreas;
    using cGameWorldApocalypse::mKillCount;
    using cGameWorldApocalypse::mPlayState;
    using cGameWorldApocalypse::mProjectiles;
    using cGameWorldApocalypse::mShakeDecay;
    using cGameWorldApocalypse::mShakeStrength;
    using cGameWorldApocalypse::mViewTestPosition;
};

/// One blast as a destroyable received it.
struct sBlast
{
    Tovk::vec3 mCentre;
    float mRadius = 0.0f;
    float mDistance = 0.0f;
    float mForce = 0.0f;
    int mDamage = 0;
    bool mFlag = false;
};

/// One hit through the destroyable's own damage rule.
struct sHit
{
    int mAmount = 0;
    Tovk::vec3 mPosition;
    cActorDestroyable* mSource = nullptr;
    int mModifier = 0;
};

/// One contact report.
struct sContact
{
    float mForce = 0.0f;
    Tovk::cActor* mOther = nullptr;
};

/// A destroyable of a chosen box size and side code that keeps every blast, hit and contact.
class tProbe : public cActorDestroyable
{
public:
    explicit tProbe(Tovk::vec3 box = Tovk::vec3(1.0f, 1.0f, 1.0f), int sideCode = eSideCode::Default)
        : mBox(box)
    {
        mSideCode = sideCode;
    }

    void create(Tovk::cGameWorld* world) override
    {
        cActorDestroyable::create(world);
        mBoxSize = mBox;
    }
    void inExplosionArea(Tovk::vec3 centre, float radius, float distance, float force, int damage,
                         bool flag) override
    {
        blasts.push_back({centre, radius, distance, force, damage, flag});
    }
    int addDamage(int amount, Tovk::vec3 position, cActorDestroyable* source, int& modifier) override
    {
        hits.push_back({amount, position, source, modifier});
        return cActorDestroyable::addDamage(amount, position, source, modifier);
    }
    void handleHit(cCollisionInfo& info, Tovk::cActor* other) override
    {
        contacts.push_back({info.mForce, other});
        cActorDestroyable::handleHit(info, other);
    }

    std::vector<sBlast> blasts;
    std::vector<sHit> hits;
    std::vector<sContact> contacts;

private:
    Tovk::vec3 mBox;
};

class GameplayWorldCombat : public testing::Test
{
protected:
    void SetUp() override
    {
        rig = std::make_unique<testsupport::GameplayWorldRig>("combat");
        world = &rig->makeWorldOf<tCombatWorld>();
    }
    void TearDown() override
    {
        // Queued explosion effects would be made by the world's next frame; none comes.
        if (world)
            world->mExplosionQueue.clear();
        rig.reset();
    }

    /// A probe added to the world and to its list of destroyables.
    tProbe* addProbe(Tovk::vec3 position, Tovk::vec3 box = Tovk::vec3(1.0f, 1.0f, 1.0f),
                     int sideCode = eSideCode::Default)
    {
        auto* probe = new tProbe(box, sideCode);
        probe->setPosition(position);
        world->addActor(probe);
        world->collectDestroyables();
        return probe;
    }

    std::unique_ptr<testsupport::GameplayWorldRig> rig;
    tCombatWorld* world = nullptr;
};

} // namespace combattest
