#pragma once

#include "Game/Actors/Base/cActorDestroyable.h"

#include <atomic>
#include <memory>

namespace Tovk
{
class cRenderNodeModel;
}

/// A physical object of a challenge with a spinning arrow above it. The first time it touches a
/// challenge trigger the running mode is told (the pusher's goal) and the object shrinks away over
/// 0.75 s. Never virtual.
///
/// Main thread only; handleHit only records the touch for update.
class cActorCHMovingObject : public cActorDestroyable
{
    TOVK_OBJECT(cActorCHMovingObject, cActorDestroyable)
public:
    static void registerClass();

    static constexpr short kGroup = 2;
    static constexpr short kMask = 255;
    static constexpr short kBulletStopperGroup = 4098;
    static constexpr short kBulletStopperMask = 2303;
    static constexpr float kLinearDamping = 0.1f;
    static constexpr float kAngularDamping = 0.5f;
    static constexpr float kRemovalSeconds = 0.75f;
    static constexpr float kSpinRate = 1.5f; ///< Radians per second.
    static constexpr float kArrowHeight = 5.0f;
    static constexpr float kArrowTilt = -1.57f;
    static constexpr float kArrowScale = 0.5f;
    static constexpr const char* kArrowModel = "models/gameobjects/Arrow.r3d";

    cActorCHMovingObject();
    ~cActorCHMovingObject() override;

    void create(Tovk::cGameWorld* world) override;
    void destroy() override;
    void update(float dt) override;
    void handleHit(cCollisionInfo& info, Tovk::cActor* other) override;
    bool hasRenderNode(Tovk::cRenderNode* node) override;

    int getPortalID() const { return mPortalID; }
    void setPortalID(int id) { mPortalID = id; }
    bool getSpinnerEnabled() const { return mSpinnerEnabled; }
    void setSpinnerEnabled(bool on) { mSpinnerEnabled = on; }

    bool isArmed() const { return mArmed; }
    float getRemovalTimer() const { return mRemovalTimer; }
    Tovk::cRenderNodeModel* getArrowNode() const { return mArrowNode.get(); }

protected:
    /// The goal was reached: the mode is told once and the object starts to shrink.
    void reachGoal();

    int mPortalID = -1;
    bool mArmed = true;
    float mRemovalTimer = -1.0f; ///< s left; -1 while not running.
    bool mSpinnerEnabled = true;
    float mSpinAngle = 0.0f; ///< Radians.
    std::unique_ptr<Tovk::cRenderNodeModel> mArrowNode;
    std::atomic<bool> mTouchedGoal{false}; ///< Set by handleHit, used by update.
};
