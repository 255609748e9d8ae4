#pragma once
// What every boss zombie shares on top of its kind: the boss defaults, the health bar over its head,
// and the cooldown on hard rams by the player's vehicle.

#include <atomic>

namespace Tovk
{
class cWidget;
}
class cActorZombie;
class cCollisionInfo;

namespace bossrules
{
constexpr float kRamImpulse = 7000.0f; ///< Applied impulse a ram must exceed to hurt.
constexpr float kRamCooldown = 0.15f;  ///< s before the next hard ram counts.
constexpr int kRamDamage = 25;         ///< collisionDamage of most bosses.
constexpr int kCoins = 25;
constexpr float kRespawnTime = 720.0f;
constexpr float kBarLift = -2.0f; ///< HpBarYOffset.
constexpr const char* kRagdoll = "models/enemies/Zombies/zombie_boss.xml";

/// ImBoss, the boss type, coins and respawn time: what every boss sets.
void setBossValues(cActorZombie& boss);
/// Those and the boss's health-bar lift, ragdoll and ram damage: what most bosses set.
void setCommonBossValues(cActorZombie& boss);

/// A new health bar on the gameplay world's viewport in place of `previous`, on the world's
/// health-bar list (the boss hides it until hit); `previous` when there is nothing to make (editor, no
/// gameplay world).
Tovk::cWidget* createHpBar(cActorZombie& boss, Tovk::cWidget* previous);

/// Hard rams by the player's vehicle, seen by handleHit on the physics worker and paid in update.
class cRamGuard
{
public:
    /// Records a contact with the player's vehicle above the ram impulse.
    void record(const cCollisionInfo& info);
    /// The recorded ram costs `damage` unless the cooldown runs; then the cooldown restarts.
    void apply(cActorZombie& boss, int damage);
    /// Counts the cooldown down.
    void tick(float dt);
    float getCooldown() const { return mCooldown; }

private:
    std::atomic<bool> mRammed{false};
    float mCooldown = 0.0f; ///< s before the next hard ram counts.
};
} // namespace bossrules
