#pragma once

#include "Game/Actors/Zombies/cActorZombie.h"

/// An allied soldier that the commando power-up summons. On the zombie's legs and state machine it
/// hunts for the player: it walks to the nearest zombie until it is in range of its machine gun or
/// shotgun (from the game's weapon data), fires, throws its one grenade at a group of three or at a
/// very strong zombie, and vanishes after 15 s or when its 40 shots are spent.
///
/// Main thread only.
class alignas(16) cActorCommando : public cActorZombie
{
    TOVK_OBJECT(cActorCommando, cActorZombie)
public:
    static void registerClass();

    static constexpr int kStateLeaving = 7; ///< The zombie state of the vanish.
    static constexpr float kLifeSeconds = 15.0f;
    static constexpr float kVanishSeconds = 0.75f;
    static constexpr int kAmmo = 40;
    static constexpr int kHealth = 99999;
    static constexpr float kSeeRadius = 90.0f; ///< Once the weapon is set up.
    static constexpr float kGrenadeReach = 15.0f;
    static constexpr int kStrongZombieHealth = 1000; ///< Such a zombie alone is worth the grenade.
    static constexpr float kWindUpSeconds = 1.0f;
    static constexpr float kThrowClipAt = 0.3f; ///< s of the wind-up left when the throw clip starts.
    static constexpr float kFirstShotDelay = 0.3f;
    static constexpr float kDamageShare = 0.3f; ///< Of the weapon's damage.

    /// Phases of its life.
    enum ePhase
    {
        Active = 0,
        Vanishing = 1,
        Released = 2,
    };

    cActorCommando();
    ~cActorCommando() override;

    void update(float dt) override;
    void create(Tovk::cGameWorld* world) override;
    /// Tells the free-roam world that one commando fewer is out.
    void destroy() override;
    void handleHit(cCollisionInfo&, Tovk::cActor*) override {}
    /// The zombie's damage road without turning on the attacker: the commando keeps its target.
    int addDamage(int amount, Tovk::vec3 position, cActorDestroyable* source, int& bonus) override;
    void handleCollision(float dt) override;
    void fallDamage() override {}
    bool updateAttack(float dt) override;
    void checkForEnemy(float dt) override;
    void updateAttackSpecial(float dt) override;
    void move(float dt) override;

    /// 1.0, or 1.5 for a level-2 power-up.
    float getDamageModifier() const;

    int getWeaponType() const { return mWeaponType; }
    void setWeaponType(int type) { mWeaponType = type; }
    int getWeaponLevel() const { return mWeaponLevel; }
    void setWeaponLevel(int level) { mWeaponLevel = level; }
    int getPowerupLevel() const { return mPowerupLevel; }
    void setPowerupLevel(int level) { mPowerupLevel = level; }

    float getLifeTime() const { return mLifeTime; }
    int getPhase() const { return mPhase; }
    int getGrenades() const { return mGrenades; }
    int getAmmo() const { return mAmmo; }
    void setAmmo(int ammo) { mAmmo = ammo; }
    int getShotDamage() const { return mShotDamage; }
    float getRange() const { return mRange; }
    float getSearchTimer() const { return mSearchTimer; }
    float getWindUpTimer() const { return mSpecialTimer; }

protected:
    void updateWeapon(float dt);
    /// The weapon's range, rate and damage at the commando's level, and its two sub-meshes.
    void createWeapon();
    void checkForEnemyTarget();
    void shoot();
    void throwGrenade();

    float mLifeTime = kLifeSeconds;
    float mVanishTime = kVanishSeconds;
    float mSearchTimer = 0.0f; ///< The search pauses while above 0.
    int mPhase = Active;
    int mGrenades = 1;
    bool mThrowAnimStarted = false;
    int mWeaponType = 0; ///< 0 machine gun, 1 shotgun.
    int mWeaponLevel = 0;
    int mShotDamage = 0;
    int mAmmo = kAmmo;
    float mRange = 0.0f; ///< 0 until the weapon is set up: no firing.
    float mFlashTimer = 0.05f;
    int mMuzzleMesh = -1;
    int mGrenadeMesh = -1;
    int mPowerupLevel = 0; ///< Of the power-up that summoned it: 0, 1 or 2.
};
