#pragma once

#include "Core/math/vec3.h"
#include "Game/Modes/cComponentGameMode.h"

/// TRANSPORT: drive passengers to a chain of destinations, the challenge's checkpoints; a delivered
/// passenger gets out beside the car and wanders off for a few seconds. Timed (the first mode
/// parameter is not -1), each destination must be reached within its CPTime; untimed, the HUD shows the
/// distance instead and the time never runs out.
class cComponentGMTaxi : public cComponentGameMode
{
    TOVK_OBJECT(cComponentGMTaxi, cComponentGameMode)
public:
    static void registerClass();

    static constexpr float kStartSeconds = 10.0f;
    static constexpr float kFailFinishDelay = 2.2f;
    static constexpr float kPassengerSeconds = 8.0f;   ///< A delivered passenger stays this long.
    static constexpr float kPassengerArea = 10.0f;     ///< Side of the square a passenger wanders in.
    static constexpr float kPassengerMinOffset = 2.0f; ///< Units from the car, on x and on z.
    static constexpr float kPassengerOffsetRange = 2.0f;
    static constexpr int kPassengerKinds = 6;
    /// The passengers' node templates.
    static constexpr const char* kNpcVariants[kPassengerKinds] = {
        "base_doctor", "base_mechanic", "base_soldier", "base_mrx", "base_farmer", "base_survivor"};

    cComponentGMTaxi() = default;
    cComponentGMTaxi(cGameWorldFreeRoam* world, sChallengeData challenge);
    ~cComponentGMTaxi() override;

    void destroy() override;
    void setup() override;
    void update(float dt) override;
    void updateGUI(float dt) override;
    void checkEndGame(float dt) override;
    /// Records the elapsed time, then the base's.
    void completed() override;
    /// Only while running: the passenger gets out; -1 wins, another uid is the next destination.
    void setNextCP(int uid) override;
    std::string getDescription() override;
    void updateObjIndicator(float dt) override;

    /// Shows the first destination; every checkpoint of the challenge is one passenger.
    void initCPs();
    /// Lets a delivered passenger out beside the car.
    void spawnNPC();

    bool isTimed() const { return mTimed; }
    float getElapsed() const { return mElapsed; }
    float getTimeLeft() const { return mTimeLeft; }
    int getPassengers() const { return mPassengers; }
    const Tovk::vec3& getDestination() const { return mDestination; }

private:
    float mElapsed = 0.0f;
    float mTimeLeft = 0.0f;
    Tovk::vec3 mDestination;
    bool mTimed = false;
    int mPassengers = 0;
    bool mDelivered = false; ///< A passenger waits to get out.
};
