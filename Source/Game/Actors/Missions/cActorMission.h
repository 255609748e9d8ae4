#pragma once

#include "Core/world/cActorEvent.h"
#include "Game/Actors/Base/cActorVirtualObject.h"

#include <string>

namespace Tovk
{
class cRenderNodeModel;
} // namespace Tovk

/// A scripted mission of a level: links switch it on and off and report its success or failure to
/// the gameplay world, which ends the drive with that result. It may lay a cross on the ground.
class cActorMission : public cActorVirtualObject
{
    TOVK_OBJECT(cActorMission, cActorVirtualObject)
public:
    static void registerClass();

    static constexpr const char* kEditorModel = "editor/models/mission.r3d";
    static constexpr const char* kGroundMarkModel = "models/gameobjects/cross.r3d";

    cActorMission();
    ~cActorMission() override;

    void create(Tovk::cGameWorld* world) override;
    void destroy() override;
    void setPosition(const Tovk::vec3& position) override;
    bool hasRenderNode(Tovk::cRenderNode* node) override;

    /// Raises "Activated" when switched on; an unchanged value does nothing.
    void setActive(bool active);
    bool getActive() const { return mActive; }
    void updateGroundMarkTransform();

    // Level actions.
    void decCounter(int parameterType, const void* parameter);
    void activate(int parameterType, const void* parameter);
    void deactivate(int parameterType, const void* parameter);
    void missionFailed(int parameterType, const void* parameter);
    void missionSuccess(int parameterType, const void* parameter);

    int getMissionId() const { return mMissionId; }
    void setMissionId(int id) { mMissionId = id; }
    std::string getName() const { return mName; }
    void setName(const char* name) { mName = name ? name : ""; }
    int getEventCounter() const { return mEventCounter; }
    void setEventCounter(int count) { mEventCounter = count; }
    bool getShowIndicator() const { return mShowIndicator; }
    void setShowIndicator(bool on) { mShowIndicator = on; }
    float getShowIndicatorDistance() const { return mShowIndicatorDistance; }
    void setShowIndicatorDistance(float distance) { mShowIndicatorDistance = distance; }
    bool getFinishPositionIndicator() const { return mFinishPositionIndicator; }
    void setFinishPositionIndicator(bool on) { mFinishPositionIndicator = on; }
    bool getShowGroundMark() const { return mShowGroundMark; }
    void setShowGroundMark(bool on) { mShowGroundMark = on; }
    float getGroundMarkHeightOffset() const { return mGroundMarkHeightOffset; }
    /// Re-places the mark.
    void setGroundMarkHeightOffset(float offset);
    Tovk::cRenderNodeModel* getGroundMarkNode() const { return mGroundMarkNode; }

private:
    int mMissionId = -1; ///< What missionFailed and missionSuccess report.
    std::string mName = "NONAME";
    int mEventCounter = 1; ///< Kept for the level editor.
    bool mActive = true;
    bool mShowIndicator = true;            ///< Kept for the level editor.
    float mShowIndicatorDistance = 100.0f; ///< Kept for the level editor.
    bool mFinishPositionIndicator = false; ///< Kept for the level editor.
    Tovk::cActorEvent mActivated;
    Tovk::cActorEvent mFinished; ///< For level links; nothing raises it.
    bool mShowGroundMark = false;
    float mGroundMarkHeightOffset = 0.1f;
    Tovk::cRenderNodeModel* mGroundMarkNode = nullptr; ///< Owned.
};
