#pragma once

#include "Game/Actors/Zombies/cActorZombieBossCharger.h"

#include <string>

/// A charging boss that, within 25 units of its target, calls up ChildLimit zombies of its
/// SpawnTemplate around itself, NumberOfSpawns times; after that it only charges, with no blow of
/// its own.
class alignas(16) cActorZombieBossMother : public cActorZombieBossCharger
{
    TOVK_OBJECT(cActorZombieBossMother, cActorZombieBossCharger)
public:
    static void registerClass();

    static constexpr float kSpawnCircle = 7.0f; ///< Radius around the mother where children rise.

    cActorZombieBossMother();

    void fallDamage() override {}
    void move(float dt) override;
    void attack() override;
    void taunt() override;

    /// One child of the template, rising from the ground at exactly that point.
    void spawnUnit(const Tovk::vec3& position);

    std::string getSpawnTemplate() const { return mSpawnTemplate; }
    void setSpawnTemplate(const char* name) { mSpawnTemplate = name ? name : ""; }
    int getChildLimit() const { return mChildLimit; }
    void setChildLimit(int count) { mChildLimit = count; }
    int getNumberOfSpawns() const { return mNumberOfSpawns; }
    void setNumberOfSpawns(int count) { mNumberOfSpawns = count; }

protected:
    std::string mSpawnTemplate;
    int mChildLimit = 0;     ///< Children per call.
    int mNumberOfSpawns = 0; ///< Calls left.
    float mSpawnRange = 25.0f;
};
