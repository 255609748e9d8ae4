#pragma once

#include "Game/Modes/cComponentGameMode.h"

/// How many zombies of a kind a rampage asks for at a difficulty; a difficulty outside 0 to 3 counts
/// as the nearest of them, and the boss and unknown kinds ask for 10.
int getZombieToKill(int zombieKind, int difficulty);

/// RAMPAGE: kill a number of zombies of one kind, with no time limit. The map's own zombies come back
/// at once when the challenge starts, and each kill brings its zombie back after a while.
class cComponentGMTimeTrial : public cComponentGameMode
{
    TOVK_OBJECT(cComponentGMTimeTrial, cComponentGameMode)
public:
    static void registerClass();

    static constexpr int kKindChancePercent = 50; ///< A draw of this or more picks a special kind.
    static constexpr float kEchoMinSeconds = 5.0f;
    static constexpr float kEchoRadiusSquared = 10000.0f; ///< Echoes within 100 units come back at once.

    /// For the class registry: 10 zombies of any kind.
    cComponentGMTimeTrial();
    /// Draws the kind: half the time a special one, except at the hardest difficulty.
    cComponentGMTimeTrial(cGameWorldFreeRoam* world, sChallengeData challenge);
    ~cComponentGMTimeTrial() override;

    void setup() override;
    void update(float dt) override;
    void updateGUI(float dt) override;
    void checkEndGame(float dt) override;
    /// Shows the kind's portrait for a special kind.
    void start() override;
    /// Every death gets its echo; only the mode's kind counts.
    void handleZombieDied(cActorZombie* zombie, bool runOver, bool noRagdoll) override;
    std::string getDescription() override;

    int getKills() const { return mKills; }
    int getKillsNeeded() const { return mKillsNeeded; }
    int getZombieKind() const { return mZombieKind; }
    /// The kind's portrait; null for BASIC and kinds without one.
    static const char* portraitOf(int zombieKind);

private:
    int mKills = 0;
    int mKillsNeeded = 10;
    int mZombieKind = eZombieType::Basic;
};
