#pragma once

#include "Core/world/cActor.h"

namespace Tovk
{
class BulletRigidBody;
class BulletShapeBox;
} // namespace Tovk

/// An invisible static box that only the vehicle chassis collides with: an obstacle for cars that
/// lets everything else through. Main thread only.
class cActorCarCollider : public Tovk::cActor
{
    TOVK_OBJECT(cActorCarCollider, Tovk::cActor)
public:
    static void registerClass();

    static constexpr short kGroup = 32;
    static constexpr short kMask = 2; ///< The vehicle chassis.

    cActorCarCollider();
    ~cActorCarCollider() override;

    void setPosition(const Tovk::vec3& position) override;
    void setOrientation(const Tovk::quat& orientation) override;
    void setScale(float scale) override;
    void update(float) override {}
    bool hasRenderNode(Tovk::cRenderNode*) override { return false; }
    void create(Tovk::cGameWorld* world) override;
    void destroy() override;
    virtual Tovk::vec3 getScaleMod() const { return mScaleMod; }
    /// Rebuilds the box when the actor is in the world with a body.
    virtual void setScaleMod(const Tovk::vec3& scaleMod);

    void recreateCollider();
    void createDebugRender() {}
    void updateDebugRender() {}
    Tovk::BulletRigidBody* getBody() const { return mBody; }
    Tovk::BulletShapeBox* getShape() const { return mShape; }

private:
    void setColliderPos();
    void setColliderOri();

    Tovk::vec3 mScaleMod{2.0f, 2.0f, 2.0f};
    Tovk::BulletRigidBody* mBody = nullptr; ///< Owned.
    Tovk::BulletShapeBox* mShape = nullptr; ///< Owned.
};
