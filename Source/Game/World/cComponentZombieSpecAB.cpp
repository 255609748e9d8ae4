/*
 * Runs a zombie's drain, shield and blood lust from cooldown timers and random rolls. update
 * counts the timers down and rolls; a drain takes two steps, with reloadHP choosing targets and
 * updateSpecialAbilities later taking their health. The shield is shared ground: a failed drain
 * roll, a drain without targets, a finished drain and its own roll can all lead to castShield,
 * whose cooldown test keeps them from stacking.
 */
#include "Game/World/cComponentZombieSpecAB.h"

#include "Core/object/cClassRegistration.h"

#include "Core/render/cRenderWorld.h"
#include "Game/Actors/Base/GameplayWorld.h"
#include "Game/Actors/Zombies/cActorZombie.h"
#include "Game/Audio/cSoundMgr.h"
#include "Game/World/cGameWorldApocalypse.h"

#include <algorithm>
#include <cstdlib>

namespace
{
constexpr float kDrainCooldownAfterDrain = 3.0f;
constexpr float kDrainCooldownRetry = 1.0f;
constexpr float kDrainBelowHealth = 0.5f;   ///< Of the maximum.
constexpr float kShieldBelowHealth = 0.75f; ///< Of the maximum.
constexpr float kShieldChance = 0.4f;
constexpr float kShieldCooldownRetry = 3.0f;
constexpr float kShieldCooldownAfterCast = 20.0f;
constexpr float kShieldCooldownAfterDrain = 10.0f; ///< Right after a drain a shield may come this early.
constexpr float kBloodLustChance = 0.3f;
constexpr float kBloodLustCooldownAfterCast = 20.0f;
constexpr float kBloodLustCooldownRetry = 5.0f;
constexpr int kShieldChanceAfterRetry = 10; ///< Percent on top of the health lost, after a drain not taken.
constexpr int kShieldChanceAfterDrain = 20; ///< Percent on top of the health lost, after a drain.
constexpr float kDrainArcSeconds = 1.5f;
constexpr float kDrainStateSeconds = 2.0f;
constexpr int kLeastDrainHeal = 300;
constexpr int kBloodLustBuff = 4;
constexpr eSoundTypes::Enum kBloodLustSound = eSoundTypes::Enum(21);
constexpr const char* kShieldModel = "models/Powerups/shield_boss.r3d";

/// lrand48 as a fraction in [0, 1).
float randomFraction()
{
    return static_cast<float>(static_cast<double>(lrand48()) / 2147483648.0);
}

// Gives 0 to 99, so a test of the form "<= n" succeeds for n + 1 of the 100 values.
int randomPercent()
{
    return static_cast<int>(lrand48() % 100);
}

// Both sides are converted first, since an integer division would give 0 for any wounded zombie.
// The maximum must not be 0.
float healthFraction(const cActorZombie& zombie)
{
    return static_cast<float>(zombie.getHealth()) / static_cast<float>(zombie.getMaxHealth());
}

bool lives(const cActorDestroyable* actor)
{
    return actor && actor->getHealth() > 0;
}

float distanceSquared(const Tovk::vec3& a, const Tovk::vec3& b)
{
    const Tovk::vec3 d = a - b;
    return d.dot(d);
}
} // namespace

void cComponentZombieSpecAB::registerClass()
{
    Reflect::begin();
}

// With no zombie set, update only runs timers down and never gets as far as a roll.
cComponentZombieSpecAB::cComponentZombieSpecAB() : mAbilities(LifeDrain) {}

cComponentZombieSpecAB::cComponentZombieSpecAB(cActorZombie* zombie, int abilities)
    : mZombie(zombie), mAbilities(abilities)
{
}

void cComponentZombieSpecAB::update(float dt, Tovk::cGameWorld* world, int state)
{
    // Stopping at 0 keeps an ability ready until its next roll. The timers run even while the
    // zombie is dead or in a state that bars new abilities.
    mDrainCooldown = std::max(mDrainCooldown - dt, 0.0f);
    mShieldCooldown = std::max(mShieldCooldown - dt, 0.0f);
    mBloodLustCooldown = std::max(mBloodLustCooldown - dt, 0.0f);

    cActorZombie* zombie = mZombie.get();
    if (mShieldActive)
    {
        mShieldTime -= dt;
        // Expiry comes before the check for a living zombie, so the shield of a dead one still
        // ends on time.
        if (mShieldTime <= 0.0f)
            destroyShield();
        else if (mShieldNode && lives(zombie))
        {
            const Tovk::vec3 position = zombie->getPosition();
            mShieldNode->setTransform(position.x, position.y, position.z, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
        }
    }

    if (mBloodLustActive)
    {
        mBloodLustTime -= dt;
        if (mBloodLustTime <= 0.0f)
        {
            mBloodLustActive = false;
            mBloodLustTime = 0.0f;
            // A retreating zombie keeps retreating; any other state is dropped for idle when the
            // lust ends.
            if (state != eZombieState::Retreating && zombie)
                zombie->setIdleState();
        }
    }

    if (!lives(zombie) || state == eZombieState::AttackSpecial)
        return;
    const float health = healthFraction(*zombie);
    const float healthLost = 1.0f - health;
    bool drained = false;
    // Ready only below half health, and likelier the weaker the zombie is: at 25 of 100 health the
    // lost share is 0.75, so about three rolls in four start a drain.
    if ((mAbilities & LifeDrain) && zombie->getHealth() < kDrainBelowHealth * zombie->getMaxHealth() &&
        mDrainCooldown <= 0.0f)
    {
        if (randomFraction() < healthLost)
        {
            reloadHP(world);
            mDrainCooldown = kDrainCooldownAfterDrain;
            drained = true;
        }
        else
        {
            mDrainCooldown = kDrainCooldownRetry;
            // With 0.75 of the health lost the limit is 75 + 10 = 85, which 86 of the 100 values
            // meet. castShield still refuses while its own cooldown runs.
            if (randomPercent() <= static_cast<int>(healthLost * 100.0f) + kShieldChanceAfterRetry)
                castShield(zombie, world, false);
        }
    }
    // Needs no ability bit. A shield cast by the failed drain roll above has set the cooldown to
    // 20, so this cannot cast a second one in the same frame.
    if (!drained && zombie->getHealth() < kShieldBelowHealth * zombie->getMaxHealth() &&
        mShieldCooldown <= 0.0f)
    {
        if (randomFraction() <= kShieldChance)
            castShield(zombie, world, false);
        else
            mShieldCooldown = kShieldCooldownRetry;
    }
    // The 20 s cooldown outlasts the 10 s of lust, so one spell is over before the next can be
    // rolled.
    if ((mAbilities & BloodLust) && mBloodLustCooldown <= 0.0f)
    {
        if (randomFraction() < kBloodLustChance)
        {
            mBloodLustActive = true;
            mBloodLustCooldown = kBloodLustCooldownAfterCast;
            castBloodLust(world);
            mBloodLustTime = kBloodLustSeconds;
            if (cSoundMgr* sounds = cSoundMgr::mSingleton)
                sounds->playSound(kBloodLustSound, zombie->getPosition(), 1.0f);
        }
        else
            mBloodLustCooldown = kBloodLustCooldownRetry;
    }
}

// Second half of a drain: each target still alive is hit and its health credited to the zombie.
// Clearing mDrainPending makes later calls do nothing until reloadHP starts another drain.
void cComponentZombieSpecAB::updateSpecialAbilities(float dt, Tovk::cGameWorld* world)
{
    cGameWorldApocalypse* gameplay = gameplayWorld(world);
    cActorZombie* zombie = mZombie.get();
    if (!gameplay || !lives(zombie) || !mDrainPending)
        return;
    zombie->lookAtTheTarget(dt);
    for (const Tovk::weak_ptr<cActorDestroyable>& entry : mDrainTargets)
    {
        auto* target = Tovk::dyn_cast<cActorZombie>(entry.get());
        // Targets are held weakly and may have died since they were chosen; those give no health.
        if (!lives(target))
            continue;
        const int targetMax = target->getMaxHealth();
        // One point more than the target's maximum, so the amount exceeds even full health.
        gameplay->addDamage(target, zombie, targetMax + 1, target->getPosition(), true);
        // A target with a maximum of 120 heals 300, one with 450 heals 450, and the sum is capped
        // at the zombie's own maximum.
        zombie->setCurrentHealth(
            std::min(zombie->getMaxHealth(), zombie->getHealth() + std::max(kLeastDrainHeal, targetMax)));
    }
    mDrainPending = false;
    if (zombie->getState() != eZombieState::Retreating)
        zombie->setIdleState();
    // Measured after the healing, so a drain that restored much makes the following shield less
    // likely.
    const float healthLost = 1.0f - healthFraction(*zombie);
    if (randomPercent() <= static_cast<int>(healthLost * 100.0f) + kShieldChanceAfterDrain)
        castShield(zombie, world, true);
}

// After a drain up to 10 s of cooldown may remain. As a cast sets 20 s, such a shield can come 10
// s after the last one, when its 5 s are long over; other callers wait for 0.
void cComponentZombieSpecAB::castShield(cActorZombie* zombie, Tovk::cGameWorld* world, bool afterDrain)
{
    const float allowed = afterDrain ? kShieldCooldownAfterDrain : 0.0f;
    if (mShieldCooldown > allowed)
        return;
    createShieldNode(zombie, world);
    mShieldCooldown = kShieldCooldownAfterCast;
}

// The active flag and time are set before the render world is checked, so without one the shield
// still cuts damage but has no model.
void cComponentZombieSpecAB::createShieldNode(cActorZombie* zombie, Tovk::cGameWorld* world)
{
    mShieldActive = true;
    mShieldTime = kShieldSeconds;
    mShieldNode.reset();
    Tovk::cRenderWorld* renderWorld = world ? world->getRenderWorld() : nullptr;
    if (!renderWorld || !zombie)
        return;
    mShieldNode = std::make_unique<Tovk::cRenderNodeModel>(renderWorld, kShieldModel, 0);
    const Tovk::vec3 position = zombie->getPosition();
    mShieldNode->setTransform(position.x, position.y, position.z, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
}

// Leaves the cooldown alone, so ending a shield does not bring the next one nearer.
void cComponentZombieSpecAB::destroyShield()
{
    mShieldActive = false;
    mShieldTime = 0.0f;
    mShieldNode.reset();
}

// First half of a drain: takes the first six ordinary zombies in list order, not the nearest six,
// within 40 units.
void cComponentZombieSpecAB::reloadHP(Tovk::cGameWorld* world)
{
    cGameWorldApocalypse* gameplay = gameplayWorld(world);
    cActorZombie* zombie = mZombie.get();
    if (!gameplay || !lives(zombie))
        return;
    mDrainTargets.clear();
    const Tovk::vec3 centre = zombie->getPosition();
    // Destroyables of Side 1 are never drained nor buffed.
    for (cActorDestroyable* destroyable : gameplay->mOtherDestroyables)
    {
        if (!destroyable || destroyable == zombie)
            continue;
        auto* other = Tovk::dyn_cast<cActorZombie>(destroyable);
        if (!other || other->getImBoss() ||
            distanceSquared(other->getPosition(), centre) >= kDrainRange * kDrainRange)
            continue;
        zombie->setTargetBrain(other);
        gameplay->createElectricCharge(zombie, other, kDrainArcSeconds);
        mDrainTargets.push_back(other);
        if (static_cast<int>(mDrainTargets.size()) == kMaxDrainTargets)
            break;
    }
    // The zombie keeps its state here, as no drain is left to resolve.
    if (mDrainTargets.empty())
    {
        castShield(zombie, world, false);
        return;
    }
    // From here the drain waits for updateSpecialAbilities, which alone clears the flag.
    mDrainPending = true;
    zombie->setState(eZombieState::Ability);
    zombie->setAttackCooldown(kDrainStateSeconds);
}

// The caster is skipped and gets no buff from here; its own lust is the flag that
// isSpecAbilityActivated reads.
void cComponentZombieSpecAB::castBloodLust(Tovk::cGameWorld* world)
{
    cGameWorldApocalypse* gameplay = gameplayWorld(world);
    cActorZombie* zombie = mZombie.get();
    if (!gameplay || !zombie)
        return;
    const Tovk::vec3 centre = zombie->getPosition();
    for (cActorDestroyable* destroyable : gameplay->mOtherDestroyables)
    {
        if (!destroyable || destroyable == zombie)
            continue;
        auto* other = Tovk::dyn_cast<cActorZombie>(destroyable);
        if (other && !other->getImBoss() &&
            distanceSquared(other->getPosition(), centre) < kBloodLustRange * kBloodLustRange)
            other->addBuff(kBloodLustBuff, kBloodLustSeconds);
    }
}

// The share is truncated to whole points: under the shield a hit of 100 becomes 5, and one of 19
// becomes 0.
int cComponentZombieSpecAB::getDamage(int amount, Tovk::vec3, cActorDestroyable*, int&)
{
    return mShieldActive ? static_cast<int>(static_cast<float>(amount) * kShieldDamageShare) : amount;
}

bool cComponentZombieSpecAB::isSpecAbilityActivated(int abilities)
{
    return (abilities & BloodLust) && mBloodLustActive;
}

void cComponentZombieSpecAB::destroy()
{
    destroyShield();
}
