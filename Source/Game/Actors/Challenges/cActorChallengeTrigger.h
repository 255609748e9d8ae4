#pragma once

#include "Game/Actors/Triggers/cActorTrigger.h"

#include <string>

/// What a challenge trigger stands for in its mode.
namespace eChallengeTriggerType
{
enum Enum : int
{
    Basic = 0,     ///< The goal: the ring of the jump, the pusher's target area.
    ActionCam = 1, ///< Shows the car from the challenge's camera point in slow motion.
};
} // namespace eChallengeTriggerType

/// A box of a running challenge. The player entering and leaving it is told to the running game mode
/// with the trigger's CType, and raises "Enter" and "Leave"; both only while the drive is playing.
/// Pushed challenge objects notice it by its class (see the moving object).
///
/// Its activate and deactivate actions report to the mode instead of switching the trigger on and off.
/// Main thread only, except the handleHit it inherits.
class cActorChallengeTrigger : public cActorTrigger
{
    TOVK_OBJECT(cActorChallengeTrigger, cActorTrigger)
public:
    static void registerClass();

    static constexpr const char* kSpotModel = "models/gameobjects/challenge_spot.r3d";
    static constexpr const char* kDebugModel = "editor/models/trigger_cube.r3d";

    cActorChallengeTrigger();

    void create(Tovk::cGameWorld* world) override;
    void update(float dt) override;
    /// The running mode's onTriggerEntered(CType).
    void activate(int parameterType, const void* parameter) override;
    /// The running mode's onTriggerExit(CType).
    void deactivate(int parameterType, const void* parameter) override;
    /// A cube the size of the box, where the world shows editor models.
    void createDebugRender() override;

    int getPortalID() const { return mPortalID; }
    void setPortalID(int id) { mPortalID = id; }
    int getCType() const { return mCType; }
    void setCType(int type) { mCType = type; }
    const std::string& getSpotModelFilename() const { return mSpotModelFilename; }
    Tovk::cRenderNode* getDebugRenderNode() const { return mDebugRenderNode; }

private:
    std::string mSpotModelFilename; ///< Named at create; no node is made from it.
    int mPortalID = -1;
    int mCType = eChallengeTriggerType::Basic;
};
