#pragma once

#include <BulletSoftBody/btSoftBody.h>

namespace Tovk
{

class PhysicsWorld;

/// A soft-body rope in a physics world in soft-body mode; the owner deletes it before the world.
class BulletSoftBody
{
public:
    static constexpr short kRopeGroup = 1;

    explicit BulletSoftBody(PhysicsWorld* world) : mWorld(world) {}
    virtual ~BulletSoftBody();
    BulletSoftBody(const BulletSoftBody&) = delete;
    BulletSoftBody& operator=(const BulletSoftBody&) = delete;

    /// resolution intermediate nodes; fixeds 1 pins the start, 2 the end; mass is the rope's total.
    void initRope(const btVector3& from, const btVector3& to, int resolution, int fixeds, float mass);
    /// Adopts a soft body only while the wrapper has none.
    void setBulletBody(btSoftBody* body);
    btSoftBody* getBulletBody() const { return mSoftBody; }

    btSoftBody::tNodeArray& getNodes() { return mSoftBody->m_nodes; }
    btSoftBody::tLinkArray& getLinks() { return mSoftBody->m_links; }

private:
    btSoftBody* mSoftBody = nullptr; ///< Owned; null until a rope is made.
    PhysicsWorld* mWorld = nullptr;  ///< Not owned.
};

} // namespace Tovk
