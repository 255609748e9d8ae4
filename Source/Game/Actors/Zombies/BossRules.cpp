/*
 * Gives a boss its shared values and health bar, and turns hard vehicle contacts into damage at a
 * limited rate. record only raises an atomic flag, apply later takes it and deals the damage, and
 * tick runs the cooldown down. The cooldown itself is not atomic, so apply and tick belong on one
 * thread.
 */
#include "Game/Actors/Zombies/BossRules.h"

#include "Core/gui/widgets/cSlider.h"
#include "Core/gui/widgets/cViewport3D.h"
#include "Core/world/cGameWorld.h"
#include "Game/Actors/Zombies/cActorZombie.h"
#include "Game/Data/cGameData.h"
#include "Game/World/cCollisionInfo.h"
#include "Game/World/cGameWorldApocalypse.h"

#include <BulletCollision/NarrowPhaseCollision/btManifoldPoint.h>

namespace bossrules
{
namespace
{
constexpr const char* kBarImage = "images/health_bar.png";
constexpr int kBarZ = 0;
} // namespace

void setBossValues(cActorZombie& boss)
{
    boss.setImBoss(true);
    boss.setZombieType(eZombieType::Boss);
    boss.setCoinsWorth(kCoins);
    boss.setRespawnTime(kRespawnTime);
}

void setCommonBossValues(cActorZombie& boss)
{
    setBossValues(boss);
    boss.setHpBarYOffset(kBarLift);
    boss.setRagdollPhysicsFilename(kRagdoll);
    boss.setCollisionDamage(kRamDamage);
}

Tovk::cWidget* createHpBar(cActorZombie& boss, Tovk::cWidget* previous)
{
    Tovk::cGameWorld* world = boss.getWorld();
    auto* game = dynamic_cast<cGameWorldApocalypse*>(world);
    if (!world || world->isEditorMode() || !game || !game->getViewPort())
        return previous;
    // The old bar leaves its parent only after every check has passed, so a failed call leaves it
    // in place.
    if (previous)
        previous->removeFromParent();
    auto* bar = new Tovk::cSlider(kBarImage, Tovk::sGuiRectangle{0.0f, 16.0f, 128.0f, 16.0f},
                                  Tovk::sGuiRectangle{0.0f, 0.0f, 128.0f, 16.0f}, Tovk::eSliderType::Fill);
    game->getViewPort()->addChild(bar, kBarZ);
    game->addToHpComponentUpdateList(&boss);
    return bar;
}

void cRamGuard::record(const cCollisionInfo& info)
{
    // A contact without a point counts as impulse 0 and records nothing.
    const float impulse = info.mPoint ? info.mPoint->getAppliedImpulse() : 0.0f;
    if (impulse > kRamImpulse)
        mRammed.store(true, std::memory_order_relaxed);
}

void cRamGuard::apply(cActorZombie& boss, int damage)
{
    // The exchange comes first, so the flag is cleared even while the cooldown runs or the boss is
    // dead: such a ram is lost, not paid later. Several contacts before one call cost one hit.
    if (!mRammed.exchange(false, std::memory_order_relaxed) || mCooldown > 0.0f || boss.getHealth() <= 0)
        return;
    int bonus = 0;
    boss.addDamage(damage, Tovk::vec3(0.0f, 0.0f, 0.0f), nullptr, bonus);
    mCooldown = kRamCooldown;
}

void cRamGuard::tick(float dt)
{
    if (mCooldown > 0.0f)
        mCooldown -= dt;
}
} // namespace bossrules
