#pragma once

#include "Core/render/cRenderResource.h"
#include "Game/Actors/Triggers/cActorTrigger.h"

#include <string>

namespace Tovk
{
class cLabel;
class cRenderNodeModel;
} // namespace Tovk

/// The mark models by MarkType.
namespace eActivityMark
{
enum Enum
{
    Search = 0,
    Activate = 1,
    Reload = 2,
};
} // namespace eActivityMark

/// A trigger the player must stay inside for StayTimerEventDelay seconds of accumulated presence,
/// with a blinking ground mark and a percentage label; raises "Progress" once on the way and
/// "StayTimerFinished" at the end, then leaves the world or starts again.
class cActorActivityTrigger : public cActorTrigger
{
    TOVK_OBJECT(cActorActivityTrigger, cActorTrigger)
public:
    static void registerClass();

    cActorActivityTrigger();
    ~cActorActivityTrigger() override;

    void setPosition(const Tovk::vec3& position) override;
    void update(float dt) override;
    void reset() override;
    void create(Tovk::cGameWorld* world) override;
    void destroy() override;
    /// Active, with the full stay time again.
    virtual void activate(const char* parameter);
    /// Inactive, with no stay time left until activate or reset.
    virtual void deactivate(const char* parameter);
    using cActorTrigger::activate;
    using cActorTrigger::deactivate;

    void showActivityUI(const char* name, float fraction);
    void hideActivityUI(bool immediately);
    void updateGroundMarkTransform();
    void deleteMe();
    void setMarkType(int type);
    void updateActivityUIPos(float /*dt*/) {}

    int getPortalID() const { return mPortalID; }
    void setPortalID(int id) { mPortalID = id; }
    std::string getActivityName() const { return mActivityName; }
    void setActivityName(const char* name) { mActivityName = name ? name : ""; }
    float getStayTimerEventDelay() const { return mStayTimerEventDelay; }
    /// Also the remaining time.
    void setStayTimerEventDelay(float seconds);
    int getProgressEventPercent() const { return mProgressEventPercent; }
    void setProgressEventPercent(int percent) { mProgressEventPercent = percent; }
    float getGroundMarkHeightOffset() const { return mGroundMarkHeightOffset; }
    /// Re-places the mark.
    void setGroundMarkHeightOffset(float offset);
    int getMarkType() const { return mMarkType; }
    float getRemaining() const { return mRemaining; }
    bool isCompleted() const { return mCompleted; }
    void setRemoveWhenFinished(bool on) { mRemoveWhenFinished = on; }
    Tovk::cLabel* getActivityLabel() const { return mActivityLabel; }
    Tovk::cRenderNodeModel* getGroundMarkNode() const { return mGroundMarkNode; }
    const Tovk::cRenderResMaterial& getGroundMarkMaterial() const { return mGroundMarkMaterial; }
    bool getOperateOnce() const { return mOperateOnce; }
    void setOperateOnce(bool on) { mOperateOnce = on; }

protected:
    int mPortalID = -1;
    std::string mActivityName;
    float mRemaining = 1.0f;           ///< Seconds of presence still needed.
    float mStayTimerEventDelay = 1.0f; ///< Seconds of presence needed.
    bool mCompleted = false;           ///< Completed before on this map: removes itself.
    Tovk::cActorEvent mStayTimerFinished;
    Tovk::cActorEvent mProgress;
    int mProgressEventPercent = 50;
    float mGroundMarkHeightOffset = 0.1f;
    Tovk::cRenderNodeModel* mGroundMarkNode = nullptr; ///< Owned.
    Tovk::cRenderResMaterial mGroundMarkMaterial;      ///< The mark's own, for its blink.
    float mBlinkClock = 0.0f;                          ///< In [0, 1).
    int mMarkType = eActivityMark::Search;
    bool mRemoveWhenFinished = true;        ///< Otherwise the stay time starts again after each completion.
    bool mOperateOnce = false;              ///< The completion is kept in the player's progress for the map.
    Tovk::cLabel* mActivityLabel = nullptr; ///< Held by the in-game GUI layer.
};
