#pragma once

#include "Core/math/vec3.h"
#include "Core/world/cActor.h"

#include <vector>

namespace Tovk
{
class BulletRigidBody;
class BulletSoftBody;
class cRenderNodeModel;
} // namespace Tovk

/// A hanging rope simulated as a soft body and drawn as a string of small balls, one on each node.
/// Its ends lie at fixed points of the world; its first link is drawn in over time, like a winch,
/// and moving the actor drags the rope's first node along.
class cActorRope : public Tovk::cActor
{
    TOVK_OBJECT(cActorRope, Tovk::cActor)
public:
    static void registerClass();

    static constexpr float kMass = 50.0f; ///< kg of the whole rope.
    static constexpr int kPositionIterations = 20;
    static constexpr int kCollisionFlags = 2;
    static constexpr float kBallScale = 0.2f;
    static constexpr float kWinchRate = 1.0f;       ///< Units per second the first link shrinks.
    static constexpr float kShortestLink = 0.0001f; ///< The winch stops at or below it.
    static constexpr const char* kBallModel = "models/gameobjects/ball.r3d";

    cActorRope();
    ~cActorRope() override;

    void create(Tovk::cGameWorld* world) override;
    void destroy() override;
    void update(float dt) override;
    void physicsUpdate(float) override {}
    void reset() override {}
    void setPosition(const Tovk::vec3& position) override;
    bool hasRenderNode(Tovk::cRenderNode* node) override;

    /// Ties the first node (or the last) to the body, colliding with it, with full influence.
    void anchor(bool first, Tovk::BulletRigidBody* body);

    Tovk::BulletSoftBody* getSoftBody() const { return mSoftBody; }
    const std::vector<Tovk::cRenderNodeModel*>& getBalls() const { return mBalls; }
    int getSegments() const { return mSegments; }
    Tovk::vec3 getRopeStart() const { return mRopeStart; }
    Tovk::vec3 getRopeEnd() const { return mRopeEnd; }

private:
    void release();

    Tovk::BulletSoftBody* mSoftBody = nullptr; ///< Owned.
    int mSegments = 8;
    std::vector<Tovk::cRenderNodeModel*> mBalls; ///< Owned; one per node.
    Tovk::vec3 mRopeStart{0.0f, 0.0f, 0.0f};     ///< World space.
    Tovk::vec3 mRopeEnd{5.0f, 0.0f, 0.0f};
};
