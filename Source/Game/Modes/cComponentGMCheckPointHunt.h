#pragma once

#include "Game/Modes/cComponentGameMode.h"

/// CHECKPOINT HUNT: drive through a chain of checkpoints, one shown at a time. Each checkpoint gives
/// its own CPTime as the time to reach the next; running out of time fails. The green arrow points at
/// the shown checkpoint.
class cComponentGMCheckPointHunt : public cComponentGameMode
{
    TOVK_OBJECT(cComponentGMCheckPointHunt, cComponentGameMode)
public:
    static void registerClass();

    static constexpr float kStartSeconds = 10.0f; ///< Until the first checkpoint gives its time.
    static constexpr float kFailFinishDelay = 2.2f;

    cComponentGMCheckPointHunt() = default;
    cComponentGMCheckPointHunt(cGameWorldFreeRoam* world, sChallengeData challenge);
    ~cComponentGMCheckPointHunt() override;

    /// The base's, and the arrow.
    void destroy() override;
    void setup() override;
    void update(float dt) override;
    void updateGUI(float dt) override;
    void checkEndGame(float dt) override;
    /// Records the elapsed time, then the base's.
    void completed() override;
    /// Only while running: -1 wins, another uid shows that checkpoint and gives its time.
    void setNextCP(int uid) override;
    std::string getDescription() override;
    void updateObjIndicator(float dt) override;

    /// Shows the start of the chain, the checkpoint no other one leads to, and hides the rest.
    void initCPs();

    float getElapsed() const { return mElapsed; }
    float getTimeLeft() const { return mTimeLeft; }

private:
    float mElapsed = 0.0f;
    float mTimeLeft = 0.0f;
};
