#pragma once

#include "Core/object/weak_ptr.h"
#include "Game/Modes/cComponentGameMode.h"

/// BOSS FIGHT: kill the challenge's boss zombie, seen from the far chase camera. Staying more than 5 s
/// farther than 80 units from the boss fails. The boss is never virtualised, and the fight is won
/// whether the mode sees the boss at no health, hears of its death or finds it already gone from the
/// world.
class cComponentGMBossFight : public cComponentGameMode
{
    TOVK_OBJECT(cComponentGMBossFight, cComponentGameMode)
public:
    static void registerClass();

    static constexpr float kLeashDistanceSquared = 6400.0f; ///< 80 units.
    static constexpr float kLeashSeconds = 5.0f;
    static constexpr float kFailFinishDelay = 2.5f;
    static constexpr float kEchoMinSeconds = 5.0f;
    static constexpr float kEchoRadiusSquared = 10000.0f;
    static constexpr int kFarChaseCamera = 1;

    cComponentGMBossFight() = default;
    cComponentGMBossFight(cGameWorldFreeRoam* world, sChallengeData challenge);
    ~cComponentGMBossFight() override;

    /// The base's, and the arrow.
    void destroy() override;
    void setup() override;
    void update(float dt) override;
    void updateGUI(float dt) override;
    void checkEndGame(float dt) override;
    /// The base's; the camera as it was, and the challenge's actors cleared.
    void finish(float delay) override;
    /// A death outside the challenge gets its echo; the boss's death is remembered.
    void handleZombieDied(cActorZombie* zombie, bool runOver, bool noRagdoll) override;
    bool canDropResources() override { return false; }
    std::string getDescription() override;
    void updateObjIndicator(float dt) override;
    /// The vehicle is placed by setup.
    void rotateCar() override {}

    cActorZombie* getBoss() const { return mBoss.get(); }
    bool isBossDead() const;
    float getElapsed() const { return mElapsed; }
    float getWarningTime() const { return mWarningTime; }

private:
    float mElapsed = 0.0f;
    Tovk::weak_ptr<cActorZombie> mBoss;
    bool mHadBoss = false;    ///< setup found a boss.
    bool mBossKilled = false; ///< Its death came through handleZombieDied.
    int mCameraModeBefore = 0;
};
