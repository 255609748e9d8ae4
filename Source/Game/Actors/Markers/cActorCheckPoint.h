#pragma once

#include "Core/world/cActorRef.h"
#include "Game/Actors/Triggers/cActorTrigger.h"

/// A gate the player's vehicle drives through in the checkpoint-hunt and transport modes. The mode
/// shows one checkpoint at a time; passing it tells the mode which checkpoint comes next through the
/// NextWaypoint link (-1 when that is no checkpoint), once in the world's life.
class cActorCheckPoint : public cActorTrigger
{
    TOVK_OBJECT(cActorCheckPoint, cActorTrigger)
public:
    static void registerClass();

    static constexpr int kPassSound = 10;

    cActorCheckPoint();
    ~cActorCheckPoint() override;

    void update(float dt) override;
    /// The trigger's editor node and the gate.
    bool hasRenderNode(Tovk::cRenderNode* node) override;
    /// Only the vehicle itself, and only while the checkpoint is shown.
    void handleHit(cCollisionInfo& info, Tovk::cActor* other) override;
    void create(Tovk::cGameWorld* world) override;
    void destroy() override;
    void createDebugRender() override;

    void setVisible(bool visible);
    /// The NextWaypoint actor in the world, or null.
    Tovk::cActor* getNextWaypoint();
    void addNextWaypoint(const Tovk::cActorRef& target) { mNextWaypoint = target; }
    /// The uid of the next waypoint; cActorRef::kNone without one.
    int getNextWaypointUID() const { return mNextWaypoint.getUID(); }
    void activateCP();

    int getPortalID() const { return mPortalID; }
    void setPortalID(int id) { mPortalID = id; }
    float getCPTime() const { return mCPTime; }
    void setCPTime(float seconds) { mCPTime = seconds; }
    bool isVisible() const { return mVisible; }
    bool isActivated() const { return mActivated; }

protected:
    int mPortalID = -1;
    float mCPTime = 20.0f;                  ///< Seconds the mode allows for reaching this checkpoint.
    Tovk::cRenderNode* mGateNode = nullptr; ///< Owned.
    Tovk::cActorRef mNextWaypoint;
    bool mVisible = false;                     ///< The current target.
    bool mActivated = false;                   ///< Passed; never reset in the world's life.
    std::atomic<bool> mPassedThisFrame{false}; ///< Set by handleHit, possibly on the physics worker.
};
