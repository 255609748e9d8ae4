#pragma once

#include "Game/Actors/Zombies/cActorZombie.h"

#include "Core/render/cRenderResource.h"

#include <memory>

/// A civilian who wanders at random inside a rectangle around where it stands: it turns about for a
/// few seconds, walks to a random point of the rectangle, and again. The taxi mode spawns them as
/// passengers with a larger area and a time after which they leave. On the zombie's legs, it never
/// looks for enemies.
///
/// Main thread only.
class alignas(16) cActorNpc : public cActorZombie
{
    TOVK_OBJECT(cActorNpc, cActorZombie)
public:
    static void registerClass();

    static constexpr float kIdleTurnSeconds = 2.0f;
    static constexpr float kArrivedDistance = 1.0f; ///< Horizontal, at the walk target.
    static constexpr float kIdleMinSeconds = 3.0f;
    static constexpr float kIdleRangeSeconds = 3.0f;

    cActorNpc();
    ~cActorNpc() override;

    /// Also moves the centre of the wander area.
    void setPosition(const Tovk::vec3& position) override;
    void update(float dt) override;
    void handleHit(cCollisionInfo&, Tovk::cActor*) override {}
    void create(Tovk::cGameWorld* world) override;
    void handleCollision(float dt) override;
    void updateIdle(float dt) override;
    void updateWander(float dt) override;

    /// A random walk target inside the wander area.
    void findNewTarget();
    /// The area as a cube; nothing in the game shows it.
    void createDebugRender();
    void updateDebugRender();

    Tovk::vec3 getWanderAreaScale() const { return mWanderAreaScale; }
    void setWanderAreaScale(const Tovk::vec3& scale) { mWanderAreaScale = scale; }
    const Tovk::vec3& getWanderCentre() const { return mWanderCentre; }
    const Tovk::vec3& getWalkTarget() const { return mWalkTarget; }
    void setWalkTarget(const Tovk::vec3& target) { mWalkTarget = target; }
    float getRemoveTimer() const { return mRemoveTimer; }
    /// 0 or below: the NPC stays.
    void setRemoveTimer(float seconds) { mRemoveTimer = seconds; }
    Tovk::cRenderNodeModel* getAreaDebugNode() const { return mAreaDebugNode.get(); }

private:
    Tovk::vec3 mWanderAreaScale{1.0f, 1.0f, 1.0f}; ///< x and z size the area; y only the debug cube.
    Tovk::vec3 mWanderCentre;
    Tovk::vec3 mWalkTarget; ///< Its y is always 0.
    std::unique_ptr<Tovk::cRenderNodeModel> mAreaDebugNode;
    Tovk::cRenderResMaterial mAreaDebugMaterial;
    float mRemoveTimer = -1.0f;
};
