#pragma once

#include "Core/math/vec3.h"
#include "Game/Modes/cComponentGameMode.h"

#include <memory>

namespace Tovk
{
class cRenderNodeModel;
} // namespace Tovk

/// RING JUMP: jump the car through the ring, the challenge's mesh, whose inside is a challenge trigger
/// of type Basic. A trigger of type ActionCam on the way in shows the jump from the challenge's camera
/// point in slow motion. A spinning beacon stands over the ring.
class cComponentGMJump : public cComponentGameMode
{
    TOVK_OBJECT(cComponentGMJump, cComponentGameMode)
public:
    static void registerClass();

    static constexpr float kBeaconSpin = 1.5f;      ///< Radians a second.
    static constexpr float kBeaconAboveRing = 4.0f; ///< Units above the ring's top.
    static constexpr float kBeaconTilt = -1.57f;    ///< The arrow model turned to point down.
    static constexpr float kActionCameraSeconds = 4.0f;
    static constexpr int kGoalSound = 10;

    cComponentGMJump();
    cComponentGMJump(cGameWorldFreeRoam* world, sChallengeData challenge);
    ~cComponentGMJump() override;

    /// The base's, the arrow and the beacon.
    void destroy() override;
    void setup() override;
    void update(float dt) override;
    void checkEndGame(float) override {}
    /// Records a score of 1, then the base's.
    void completed() override;
    /// Through the ring: success; into the camera trigger: the slow-motion camera.
    void onTriggerEntered(int kind) override;
    std::string getDescription() override;
    void updateObjIndicator(float dt) override;

    /// Reads the camera point, the goal trigger and the ring from the challenge's actors.
    void initCPs();

    const Tovk::vec3& getActionCameraPosition() const { return mActionCameraPosition; }
    const Tovk::vec3& getRingPosition() const { return mRingPosition; }
    const Tovk::vec3& getTriggerPosition() const { return mTriggerPosition; }
    float getBeaconHeight() const { return mBeaconHeight; }
    Tovk::cRenderNodeModel* getBeaconNode() const { return mBeaconNode.get(); }

private:
    Tovk::vec3 mActionCameraPosition;
    Tovk::vec3 mRingPosition;
    Tovk::vec3 mTriggerPosition;
    float mBeaconHeight = 0.0f;
    float mBeaconAngle = 0.0f; ///< Radians.
    std::unique_ptr<Tovk::cRenderNodeModel> mBeaconNode;
};
