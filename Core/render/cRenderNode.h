#pragma once

#include "Core/math/matrix4.h"
#include "Core/math/quat.h"
#include "Core/math/vec3.h"
#include "Core/render/cRenderResource.h"

#include <vector>

namespace Tovk
{

class cRenderWorld;

/// One scene node of the 3D layer, owned: the wrapper removes its node when it dies. A static map
/// from node handle to wrapper turns any handle the layer returns back into its wrapper. Angles are
/// radians here and degrees in the layer.
class cRenderNode
{
public:
    static constexpr float kRadToDeg = 57.295784f;
    static constexpr float kDegToRad = 0.017453292f;

    /// Wraps an existing node, without a world, and records it in the map.
    explicit cRenderNode(int handle);
    /// Handle 0; the subclass makes the node and records it. Registers with the world when given.
    explicit cRenderNode(cRenderWorld* world);
    cRenderNode(const cRenderNode&) = delete;
    cRenderNode& operator=(const cRenderNode&) = delete;
    /// Forgets the map entry and removes the node (a model's sub-nodes with it), then leaves the world.
    virtual ~cRenderNode();

    /// Handle 0 is refused with a log line; an earlier wrapper of the handle is replaced.
    static void registerNode(int handle, cRenderNode* node);
    static void unregisterNode(int handle);
    /// Null for 0 and handles beyond the map.
    static cRenderNode* getNode(int handle);
    /// The recorded wrapper, else a new one by node type (1 to 5), owned by the caller.
    static cRenderNode* getOrCreate(int handle);
    static const std::vector<cRenderNode*>& getNodeMapping() { return mNodeMapping; }

    cRenderNode* getChild(int index) const;
    const char* getName() const;
    void setName(const char* name);
    /// On the node and all its descendants.
    void setFlags(int flags, bool set);
    void setFlagsNoRec(int flags, bool set);
    bool checkTransformFlag(bool reset);

    /// The relative transform, rotation angles in radians; outputs may be null.
    void getTransform(float* tx, float* ty, float* tz, float* rx, float* ry, float* rz, float* sx, float* sy,
                      float* sz) const;
    void setTransform(float tx, float ty, float tz, float rx, float ry, float rz, float sx, float sy,
                      float sz);
    /// The world transform as translation, rotation quaternion and scale; outputs may be null.
    void getTransform(float* tx, float* ty, float* tz, float* qx, float* qy, float* qz, float* qw, float* sx,
                      float* sy, float* sz) const;
    void setTransform(float tx, float ty, float tz, float qx, float qy, float qz, float qw, float sx,
                      float sy, float sz);
    void getTransformMatrices(const float** relative, const float** absolute) const;
    void setTransformMatrix(const float* m);
    void getLocalAABB(float* minX, float* minY, float* minZ, float* maxX, float* maxY, float* maxZ);
    void getWorldAABB(float* minX, float* minY, float* minZ, float* maxX, float* maxY, float* maxZ) const;

    int getHandle() const { return mHandle; }
    cRenderWorld* getWorld() const { return mWorld; }
    void setWorld(cRenderWorld* world) { mWorld = world; }

protected:
    /// Records a node the subclass made.
    void adopt(int handle);

    cRenderWorld* mWorld = nullptr;
    int mHandle = 0;

private:
    /// Wrappers of the model's sub-nodes lose their handles: the model's removal takes those nodes.
    void detachSubNodeWrappers();
    /// Depth first below node: every wrapper but this one gives up its handle.
    void detachWrappersBelow(int node);

    static std::vector<cRenderNode*> mNodeMapping; ///< Entry handle - 1: the wrapper of that node.
};

/// A joint of a model.
class cRenderNodeJoint : public cRenderNode
{
public:
    explicit cRenderNodeJoint(int handle) : cRenderNode(handle) {}
    int getJointIndex() const;
};

/// A light under the world's root.
class cRenderNodeLight : public cRenderNode
{
public:
    /// A light of the material with the contexts "LIGHTING" and "SHADOWMAP", radius 10, a full sphere.
    cRenderNodeLight(cRenderWorld* world, const cRenderResMaterial& material);
    explicit cRenderNodeLight(int handle) : cRenderNode(handle) {}
    ~cRenderNodeLight() override;

    void setColor(float r, float g, float b);
    void getColor(float& r, float& g, float& b) const;
    /// The radius becomes end; the material's "attenuation" uniform makes (end - d) / (end - start).
    void setAttenuation(float start, float end);
    void getAttenuation(float& start, float& end) const;
    void setDecalMode(bool on);
    bool getDecalMode() const;
    void setDecalRadius(const vec3& radius);
    vec3 getDecalRadius() const;
    void setFov(float fov);
    float getFov() const;
    void setShadowParams(int count, const float* splits, float bias, bool stable, float depthMargin);

private:
    int mParent = 1;
    int mMaterial = 0; ///< holds one user reference when not 0
    float mAttenuationStart = 1.0f;
    float mAttenuationEnd = 10.0f;
};

class cRenderResModel;

/// A model instance, or an empty model node of a geometry, under the world's root.
class cRenderNodeModel : public cRenderNode
{
public:
    /// No node while the model is not loaded.
    cRenderNodeModel(cRenderWorld* world, const cRenderResModel& model);
    /// Loads the model and its geometry now.
    cRenderNodeModel(cRenderWorld* world, const char* modelName, int flags);
    cRenderNodeModel(cRenderWorld* world, const cRenderResGeometry& geometry);
    explicit cRenderNodeModel(int handle) : cRenderNode(handle) {}

    void setupAnimStage(int stage, const cRenderResAnimation& anim, int layer, const char* startNode,
                        bool additive);
    void setAnimParams(int stage, float time, float weight);
    void setModelMorpher(const char* target, float weight);
    void update(int flags);
    void setSoftwareSkinning(bool on);
    void setDynamicBatching(bool on);
    cRenderResGeometry getGeometry() const;
    void setGeometry(const cRenderResGeometry& geometry);
    void setMaterial(const cRenderResMaterial& material);
    cRenderResMaterial getMaterial() const;
    void setInstanceParam(float a, float b, float c, float d);
    void setTransparentZOrderOffset(float offset);
    bool checkIntersection(float ox, float oy, float oz, float dx, float dy, float dz) const;

    /// The model's meshes in model order; with sub-meshes, each mesh's own meshes follow it.
    std::vector<int> getMeshIDs(bool withSubMeshes) const
    {
        return getSubMeshIDs(getHandle(), withSubMeshes);
    }
    /// Mesh children of the node, depth-first pre-order with recursive.
    static std::vector<int> getSubMeshIDs(int node, bool recursive);
    void removeMesh(int mesh);
    const char* getMeshName(int mesh) const;
    int getMeshMaterialID(int mesh) const;
    void setMeshMaterial(int mesh, const cRenderResMaterial& material);
    int getMeshBatchStart(int mesh) const;
    int getMeshBatchCount(int mesh) const;
    int getMeshVertRStart(int mesh) const;
    int getMeshVertREnd(int mesh) const;
    void setMeshFlags(int mesh, int flags, bool set, bool recursive);
    void getMeshTransformMatrices(int mesh, const float** relative, const float** absolute) const;
    void setMeshTransformMatrix(int mesh, const float* m);
    void setMeshTransform(int mesh, float tx, float ty, float tz, float rx, float ry, float rz, float sx,
                          float sy, float sz);
    void getMeshLocalAABB(int mesh, float* minX, float* minY, float* minZ, float* maxX, float* maxY,
                          float* maxZ);

private:
    void instantiate(const cRenderResModel& model);
};

/// A particle effect under the world's root.
class cRenderNodeMote : public cRenderNode
{
public:
    cRenderNodeMote(cRenderWorld* world, cRenderResMote& effect, const char* emitterName,
                    cRenderResMaterial& material);
    explicit cRenderNodeMote(int handle) : cRenderNode(handle) {}

    void update(float dt);
    bool hasFinished() const { return false; }
    void setEmitting(bool on);
    bool getEmitting() const;
    bool hasParticles() const;
    bool hasInfiniteLife() const;
    void setEmitterScale(float scale);
    float getEmitterScale() const;
    void setEmitterDirection(float x, float y, float z);
    void setAirVector(float x, float y, float z);
    void setEmitterShapeAxis(float x, float y, float z);
    void setBoundingBoxSize(float x, float y, float z);
};

} // namespace Tovk
