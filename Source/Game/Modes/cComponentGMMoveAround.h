#pragma once

#include "Game/Modes/cComponentGameMode.h"

/// PUSHER: push a number of the challenge's loose objects into its target area, a challenge trigger of
/// type Basic; each object reports itself once when it reaches the area. No time limit; the time left
/// only goes into the record.
class cComponentGMMoveAround : public cComponentGameMode
{
    TOVK_OBJECT(cComponentGMMoveAround, cComponentGameMode)
public:
    static void registerClass();

    static constexpr float kSeconds = 60.0f;
    static constexpr int kDefaultObjectsNeeded = 5;

    cComponentGMMoveAround() = default;
    /// The first mode parameter above 0 is the number of objects to push, else 5.
    cComponentGMMoveAround(cGameWorldFreeRoam* world, sChallengeData challenge);
    ~cComponentGMMoveAround() override;

    /// The base's, and the arrow.
    void destroy() override;
    void setup() override;
    void update(float dt) override;
    void updateGUI(float dt) override;
    void checkEndGame(float dt) override;
    /// The base's, then the challenge's actors cleared.
    void finish(float delay) override;
    /// Records the time left, then the base's.
    void completed() override;
    void onMovingObjCollision() override;
    std::string getDescription() override;
    void updateObjIndicator(float dt) override;

    float getTimeLeft() const { return mTimeLeft; }
    int getObjectsNeeded() const { return mObjectsNeeded; }
    int getObjectsDone() const { return mObjectsDone; }

private:
    float mTimeLeft = 0.0f;
    int mObjectsNeeded = 0;
    int mObjectsDone = 0;
};
