#pragma once

#include "Core/world/cActor.h"
#include "Core/world/cActorEvent.h"

#include <atomic>

namespace Tovk
{
class BulletRigidBody;
class BulletShapeBox;
class cRenderNode;
} // namespace Tovk

/// An invisible box that notices the player's vehicle or the player on foot and raises "Enter" on the
/// first frame the player is inside and "Leave" on the first frame the player is gone. Only the exact
/// classes of the vehicle and the on-foot player count, and a vehicle whose driver has left does not.
///
/// Main thread only, except handleHit: the world's contact pass may call it on the physics worker,
/// so it only records the player's presence in an atomic flag, which the frame's update reads.
class cActorTrigger : public Tovk::cActor
{
    TOVK_OBJECT(cActorTrigger, Tovk::cActor)
public:
    static void registerClass();

    static constexpr short kGroup = 32;
    static constexpr short kMask = 2; ///< The vehicle chassis group.

    cActorTrigger();
    ~cActorTrigger() override;

    void setPosition(const Tovk::vec3& position) override;
    void setScale(float scale) override;
    void update(float dt) override;
    void reset() override;
    /// The editor model node.
    bool hasRenderNode(Tovk::cRenderNode* node) override;
    void handleHit(cCollisionInfo& info, Tovk::cActor* other) override;
    void create(Tovk::cGameWorld* world) override;
    void destroy() override;

    virtual Tovk::vec3 getScaleMod() const;
    /// Rebuilds the box of a trigger that is in a world.
    virtual void setScaleMod(const Tovk::vec3& scale);
    /// Level action: Active, both presence flags cleared.
    virtual void activate(int parameterType, const void* parameter);
    virtual void deactivate(int parameterType, const void* parameter);
    virtual void createDebugRender() {}

    /// Builds the box body at the actor's place: group kGroup, mask kMask, no contact response.
    void recreateTrigger();
    void setTriggerPos(const Tovk::vec3& position);

    bool getOneHit() const { return mOneHit; }
    void setOneHit(bool on) { mOneHit = on; }
    bool getWalkOnly() const { return mWalkOnly; }
    void setWalkOnly(bool on) { mWalkOnly = on; }
    bool getActive() const { return mActive; }
    void setActive(bool on) { mActive = on; }

protected:
    Tovk::BulletRigidBody* mBody = nullptr;    ///< Owned.
    Tovk::BulletShapeBox* mShape = nullptr;    ///< Owned.
    Tovk::vec3 mScaleMod{2.0f, 2.0f, 2.0f};    ///< Box size per axis, times the actor's scale.
    std::atomic<bool> mInsideThisFrame{false}; ///< Set by handleHit, cleared at the end of update.
    bool mInsideLastFrame = false;
    bool mActive = true;
    bool mWalkOnly = false; ///< Only the player on foot counts.
    bool mOneHit = false;   ///< Switches itself off after the first frame with the player inside.
    Tovk::cRenderNode* mDebugRenderNode = nullptr; ///< Owned; made by subclasses' createDebugRender.
    Tovk::cRenderNode* mEditorNode = nullptr;      ///< Owned; only where editor models are shown.
    Tovk::cActorEvent mEnter;
    Tovk::cActorEvent mLeave;
};
