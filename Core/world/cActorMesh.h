#pragma once

#include "Core/math/ypr.h"
#include "Core/world/cActor.h"

#include <string>
#include <vector>

namespace Tovk
{

class BulletRigidBody;
class cDebugBoxPrimitive;
class cRenderNodeModel;

/// A visible object with optional rigid-body physics: a model node from a model file in the world's
/// render world and, when a physics description is named, a body from the physics-mesh cache. While
/// the body moves the node follows it each frame; a body that falls far below the world sleeps.
///
/// Main thread only; physicsUpdate, the one call from the physics worker, does nothing here, and the
/// body is read in update, when the engine has joined the physics step.
class cActorMesh : public cActor
{
    TOVK_OBJECT(cActorMesh, cActor)
public:
    static void registerClass();

    cActorMesh();
    ~cActorMesh() override;

    void create(cGameWorld* world) override;
    void destroy() override;
    void update(float dt) override;
    void physicsUpdate(float) override {}
    void reset() override;

    vec3 getPosition() const override { return mPosition; }
    void setPosition(const vec3& position) override;
    void setOrientation(const quat& orientation) override;
    void setScale(float scale) override;
    cRenderNode* getEditorRenderNode() override;
    bool hasRenderNode(cRenderNode* node) override;

    virtual BulletRigidBody* getBone() { return mBody; }
    virtual void setBonePosOri();
    virtual void setRenderNodeTransform();

    std::string getRenderModelFilename() const { return mRenderModelFilename; }
    /// In a world the node is rebuilt at once from the new model.
    void setRenderModelFilename(const char* name);
    std::string getPhysicsFilename() const { return mPhysicsFilename; }
    /// Takes effect at the next create.
    void setPhysicsFilename(const char* name);
    bool getKinematic() const { return mKinematic; }
    /// Takes effect at the next create.
    void setKinematic(bool kinematic) { mKinematic = kinematic; }
    /// The node's rotation angles in radians; zero without a node.
    ypr getOrientationYPR() const;
    /// Turns the node (not the body) and takes the node's rotation back as the orientation.
    void setOrientationYPR(const ypr& angles);

    void setVisible(bool visible);
    void sleepBone();
    void wakeUpBone();
    /// True without a body.
    bool boneSleeping() const;

    vec3 getLocalBoundingBoxCenter() const;
    vec3 getLocalBoundingBoxSize() const;
    vec3 getWorldBoundingBoxCenter() const;
    vec3 getWorldBoundingBoxSize() const;
    int getTriangleCount() const;
    cRenderNodeModel* getNode() const { return mNode; }
    /// Ask for the memory that the update reads, one link of the chain at a time, each once the one
    /// before it has arrived: the node's wrapper, then the scene's model node, then the model's lists of
    /// meshes and joints. They change nothing, and do nothing without a node.
    void prefetchNodeWrapper() const;
    void prefetchSceneNode() const;
    void prefetchSubNodes() const;

    /// Wire boxes over the box shapes of a body: made the first time, then moved with the body.
    void updateDebugBoxes(BulletRigidBody* body);
    void addDebugBoxes(BulletRigidBody* body);
    void addDebugBox(const vec3& size);
    const std::vector<cDebugBoxPrimitive*>& getDebugBoxes() const { return mDebugBoxes; }

protected:
    void createNode();
    void createBody();
    void deleteDebugBoxes();

    std::string mRenderModelFilename;
    std::string mPhysicsFilename;
    BulletRigidBody* mBody = nullptr;             ///< Owned; null without physics.
    cRenderNodeModel* mNode = nullptr;            ///< Owned; null outside a world.
    std::vector<cDebugBoxPrimitive*> mDebugBoxes; ///< Owned.
    bool mDebugBoxesAdded = false;
    bool mKinematic = false;
};

} // namespace Tovk
