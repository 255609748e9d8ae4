#pragma once

#include "Core/math/ypr.h"
#include "Core/world/cActor.h"
#include "r3d-bgfx/r3d.h"

#include <string>

namespace Tovk
{

class BulletRigidBody;

/// A mesh actor on the 3D layer's plain node handle: its model hangs straight under the scene root,
/// in no render world, and its body also takes the rolling friction and restitution of the physics
/// description. Levels and templates make it by name. Main thread only.
class cActorMesh2 : public cActor
{
    TOVK_OBJECT(cActorMesh2, cActor)
public:
    static constexpr int kSceneRoot = 1;
    static constexpr int kDrawnFlag = 1;

    /// What getMobility answers.
    enum eMobility
    {
        kNoBody = 0,
        kStaticBody = 1,
        kDynamicBody = 3,
    };

    static void registerClass();

    cActorMesh2();
    ~cActorMesh2() override;

    void create(cGameWorld* world) override;
    void destroy() override;
    void update(float dt) override;
    void physicsUpdate(float) override {}
    void reset() override;

    vec3 getPosition() const override { return mPosition; }
    void setPosition(const vec3& position) override;
    void setOrientation(const quat& orientation) override;
    void setScale(float scale) override;
    bool hasR3dNode(int handle) override;

    virtual BulletRigidBody* getBone() { return mBody; }
    virtual int getMobility();
    virtual void setBonePosOri();
    virtual void setRenderNodeTransform();

    /// Makes the body anew from the physics description; force loads a fresh, unshared shape.
    void createPhysics(bool force);

    std::string getRenderModelFilename() const { return mRenderModelFilename; }
    void setRenderModelFilename(const char* name);
    std::string getPhysicsFilename() const { return mPhysicsFilename; }
    void setPhysicsFilename(const char* name);
    bool getKinematic() const { return mKinematic; }
    void setKinematic(bool kinematic) { mKinematic = kinematic; }
    /// The node's rotation angles in degrees, as the 3D layer keeps them; zero without a node.
    ypr getOrientationYPR() const;
    void setOrientationYPR(const ypr& degrees);

    void setVisible(bool visible);
    void sleepBone();
    void wakeUpBone();
    bool boneSleeping() const;

    vec3 getLocalBoundingBoxCenter() const;
    vec3 getLocalBoundingBoxSize() const;
    vec3 getWorldBoundingBoxCenter() const;
    vec3 getWorldBoundingBoxSize() const;
    int getTriangleCount() const;
    const r3dNodeModel& getNode() const { return mNode; }

protected:
    /// A handle of the render model, loaded with its geometry.
    r3dResModel loadModel() const;
    void createNode();
    void removeNode();

    std::string mRenderModelFilename;
    std::string mPhysicsFilename;
    r3dNodeModel mNode;               ///< Owned; handle 0 when none.
    BulletRigidBody* mBody = nullptr; ///< Owned.
    bool mKinematic = false;
};

} // namespace Tovk
