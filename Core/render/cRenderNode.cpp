/*
 * Wraps nodes of the r3d scene layer in owning objects: a wrapper keeps an integer handle, passes
 * its calls on with it and removes the node when it is destroyed. A static table links handles
 * back to wrappers; the constructors and adopt fill it, getOrCreate consults it before making a
 * wrapper, and the destructor clears the entry before the node goes. A wrapper made for a world
 * registers there first and gets its node later, from the light or model constructor. Handle 0
 * means that a wrapper has no node, either because none was made or because the removal of a model
 * above it took the node away.
 */
#include "Core/render/cRenderNode.h"

#include "Core/engine/cLogger.h"
#include "Core/render/cRenderNodeCamera.h"
#include "Core/render/cRenderRoot.h"
#include "Core/render/cRenderWorld.h"
#include "r3d-bgfx/r3d.h"

#include <cstring>

namespace Tovk
{

namespace
{

constexpr const char* kLogCategory = "Render";
constexpr int kNameParam = 1;
// The numbers r3dGetNodeType reports. getOrCreate picks the wrapper class by them, and the
// destructor uses the model type to decide whether wrappers below must be detached.
constexpr int kNodeTypeModel = 1;
constexpr int kNodeTypeMesh = 2;
constexpr int kNodeTypeJoint = 3;
constexpr int kNodeTypeLight = 4;
constexpr int kNodeTypeCamera = 5;
const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

void put(float* out, float value)
{
    if (out)
        *out = value;
}

// Parent handle for new nodes; without a world they go under handle 1.
int rootOf(const cRenderWorld* world)
{
    return world ? world->getRoot() : 1;
}

// Gets a box without the node's own transform by setting its relative matrix to identity for one
// query and then putting it back. Transforms of parents are not touched. The outputs keep their
// old values when the node is 0 or has no matrices.
void localAABB(int node, float* minX, float* minY, float* minZ, float* maxX, float* maxY, float* maxZ)
{
    const float* relative = nullptr;
    if (!node || !r3dGetNodeTransMats(node, &relative, nullptr) || !relative)
        return;
    // The layer hands out a pointer rather than a copy, so the values must be saved before the
    // identity is set; otherwise the restore could read back the identity.
    float saved[16];
    std::memcpy(saved, relative, sizeof(saved));
    r3dSetNodeTransMat(node, kIdentity);
    r3dGetNodeAABB(node, minX, minY, minZ, maxX, maxY, maxZ, false);
    r3dSetNodeTransMat(node, saved);
}

} // namespace

// Holds plain pointers and owns nothing. It grows when a higher handle is registered and never
// shrinks.
std::vector<cRenderNode*> cRenderNode::mNodeMapping;

// ---- cRenderNode ----------------------------------------------------------------------------------

cRenderNode::cRenderNode(int handle) : mHandle(handle)
{
    registerNode(handle, this);
}

// The world gets to know the wrapper while mHandle is still 0; the subclass makes the node
// afterwards and records it with adopt.
cRenderNode::cRenderNode(cRenderWorld* world) : mWorld(world)
{
    if (mWorld)
        mWorld->registerChild(this);
}

cRenderNode::~cRenderNode()
{
    if (mHandle)
    {
        // The walk reads the children from the scene, so it has to run while the model node still
        // exists.
        if (r3dGetNodeType(mHandle) == kNodeTypeModel)
            detachSubNodeWrappers();
        // Another wrapper may hold the entry by now (one made later for the same node).
        if (getNode(mHandle) == this)
            unregisterNode(mHandle);
        r3dRemoveNode(mHandle);
        mHandle = 0;
    }
    // Stands outside the handle test because a wrapper that never got a node, or has lost it, was
    // still registered with its world.
    if (mWorld)
        mWorld->unregisterChild(this);
}

void cRenderNode::detachSubNodeWrappers()
{
    // The model's removal takes its meshes and joints. Wrappers of them must neither remove a node
    // that later gets the same handle nor clear the map entry of the wrapper that holds it then.
    detachWrappersBelow(mHandle);
}

void cRenderNode::detachWrappersBelow(int node)
{
    // Only the handle map changes on the way, never the scene, so the walk needs no list of its own:
    // a model destroyed every frame (a flying scrap) costs no allocation.
    for (int i = 0;; ++i)
    {
        const int child = r3dGetNodeChild(node, i);
        if (child == 0)
            return;
        if (cRenderNode* wrapper = getNode(child); wrapper && wrapper != this)
        {
            // With its handle at 0 the wrapper's own destructor later skips r3dRemoveNode and only
            // leaves its world. The object itself is not deleted here and stays with its owner.
            unregisterNode(child);
            wrapper->mHandle = 0;
        }
        // Descends whether or not the child has a wrapper, since a wrapped node may sit below an
        // unwrapped one.
        detachWrappersBelow(child);
    }
}

// If the layer returned 0 instead of a node, the wrapper stays at handle 0 and registerNode only
// logs the error.
void cRenderNode::adopt(int handle)
{
    mHandle = handle;
    registerNode(handle, this);
}

void cRenderNode::registerNode(int handle, cRenderNode* node)
{
    if (handle <= 0)
    {
        cLogger::logInternal(eLogSeverity::CodeError, kLogCategory, "Invalid r3dNode id: %d", handle);
        return;
    }
    // Handle n lives at index n - 1. Registering handle 8 in a table of 5 entries grows it to 8,
    // with null in the new slots, and then writes index 7.
    if (mNodeMapping.size() < size_t(handle))
        mNodeMapping.resize(size_t(handle), nullptr);
    mNodeMapping[size_t(handle) - 1] = node;
}

void cRenderNode::unregisterNode(int handle)
{
    // A handle that was never recorded may lie beyond the table; it is ignored. The comparison
    // includes the size itself, because that handle uses the last index.
    if (handle > 0 && size_t(handle) <= mNodeMapping.size())
        mNodeMapping[size_t(handle) - 1] = nullptr;
}

cRenderNode* cRenderNode::getNode(int handle)
{
    // Without the first test, handle 0 would pass the size check and index 0 - 1, which wraps
    // round to the largest size_t.
    if (handle <= 0 || size_t(handle) > mNodeMapping.size())
        return nullptr;
    return mNodeMapping[size_t(handle) - 1];
}

// A new wrapper records itself in the base constructor, so asking again for the same handle
// returns the same object instead of a second owner that would remove the node twice. Wrappers
// made here have no world.
cRenderNode* cRenderNode::getOrCreate(int handle)
{
    if (handle == 0)
        return nullptr;
    if (cRenderNode* node = getNode(handle))
        return node;
    switch (r3dGetNodeType(handle))
    {
    case kNodeTypeModel:
        return new cRenderNodeModel(handle);
    case kNodeTypeMesh:
        return new cRenderNode(handle);
    case kNodeTypeJoint:
        return new cRenderNodeJoint(handle);
    case kNodeTypeLight:
        return new cRenderNodeLight(handle);
    case kNodeTypeCamera:
        return new cRenderNodeCamera(handle);
    // An unknown type gives null even for a nonzero handle, so callers must test the result.
    default:
        return nullptr;
    }
}

// The first request for a child may allocate its wrapper. Deleting that wrapper removes the child
// from the scene, so it should live as long as the child is needed. An index past the last child
// gives null.
cRenderNode* cRenderNode::getChild(int index) const
{
    return getOrCreate(r3dGetNodeChild(mHandle, index));
}

const char* cRenderNode::getName() const
{
    return r3dGetNodeParamStr(mHandle, kNameParam);
}

void cRenderNode::setName(const char* name)
{
    r3dSetNodeParamStr(mHandle, kNameParam, name);
}

void cRenderNode::setFlags(int flags, bool set)
{
    r3dSetNodeFlags(mHandle, flags, set, true);
}

void cRenderNode::setFlagsNoRec(int flags, bool set)
{
    r3dSetNodeFlags(mHandle, flags, set, false);
}

bool cRenderNode::checkTransformFlag(bool reset)
{
    return r3dCheckNodeTransFlag(mHandle, reset);
}

void cRenderNode::getTransform(float* tx, float* ty, float* tz, float* rx, float* ry, float* rz, float* sx,
                               float* sy, float* sz) const
{
    r3dGetNodeTransform(mHandle, tx, ty, tz, rx, ry, rz, sx, sy, sz);
    // The layer fills the angles in degrees, so they are converted in place after the call: 90
    // becomes about 1.5708. Null outputs are skipped.
    for (float* angle : {rx, ry, rz})
        if (angle)
            *angle *= kDegToRad;
}

void cRenderNode::setTransform(float tx, float ty, float tz, float rx, float ry, float rz, float sx, float sy,
                               float sz)
{
    r3dSetNodeTransform(mHandle, tx, ty, tz, rx * kRadToDeg, ry * kRadToDeg, rz * kRadToDeg, sx, sy, sz);
}

void cRenderNode::getTransform(float* tx, float* ty, float* tz, float* qx, float* qy, float* qz, float* qw,
                               float* sx, float* sy, float* sz) const
{
    const float* absolute = nullptr;
    // On failure the outputs are left as they were, so a caller that cannot rule this out has to
    // preset them.
    if (!r3dGetNodeTransMats(mHandle, nullptr, &absolute) || !absolute)
        return;
    quat rotation;
    vec3 pos, scale;
    matrix4(absolute).decompose(rotation, pos, scale);
    put(tx, pos.x);
    put(ty, pos.y);
    put(tz, pos.z);
    put(qx, rotation.x);
    put(qy, rotation.y);
    put(qz, rotation.z);
    put(qw, rotation.w);
    put(sx, scale.x);
    put(sy, scale.y);
    put(sz, scale.z);
}

// Sets the relative matrix, whereas the getter with ten outputs reads the absolute one; the two
// agree only where the parents add no transform of their own.
void cRenderNode::setTransform(float tx, float ty, float tz, float qx, float qy, float qz, float qw, float sx,
                               float sy, float sz)
{
    quat rotation(qx, qy, qz, qw);
    // The input need not have unit length: (0, 0, 0, 2) becomes (0, 0, 0, 1). A zero quaternion
    // has no direction and would divide by zero, so the default rotation replaces it; NaN
    // components fail the comparison and take the same branch.
    if (rotation.dot(rotation) > 0.0f)
        rotation.normalize();
    else
        rotation = quat();
    const matrix4 m(rotation, vec3(tx, ty, tz), vec3(sx, sy, sz));
    r3dSetNodeTransMat(mHandle, m.m);
}

void cRenderNode::getTransformMatrices(const float** relative, const float** absolute) const
{
    // Sets the pointers to null so that a caller can tell a missing node from the pointers alone.
    // Otherwise they lead to the layer's own matrices, and values needed across a change must be
    // copied, as localAABB does.
    if (!mHandle)
    {
        if (relative)
            *relative = nullptr;
        if (absolute)
            *absolute = nullptr;
        return;
    }
    r3dGetNodeTransMats(mHandle, relative, absolute);
}

void cRenderNode::setTransformMatrix(const float* m)
{
    r3dSetNodeTransMat(mHandle, m);
}

// Not const, since localAABB briefly replaces the node's matrix. Setting a matrix marks the
// transform changed, so this query has that effect too, although the values end up the same.
void cRenderNode::getLocalAABB(float* minX, float* minY, float* minZ, float* maxX, float* maxY, float* maxZ)
{
    localAABB(mHandle, minX, minY, minZ, maxX, maxY, maxZ);
}

void cRenderNode::getWorldAABB(float* minX, float* minY, float* minZ, float* maxX, float* maxY,
                               float* maxZ) const
{
    r3dGetNodeAABB(mHandle, minX, minY, minZ, maxX, maxY, maxZ, false);
}

// ---- cRenderNodeJoint -----------------------------------------------------------------------------

int cRenderNodeJoint::getJointIndex() const
{
    return r3dGetNodeParamI(mHandle, 400);
}

// ---- cRenderNodeLight -----------------------------------------------------------------------------

namespace
{
// Parameter numbers of light nodes; they have to match the layer's numbering. Colour, extents and
// splits use the component argument to hold several floats under one number.
constexpr int kLightRadius = 502;
constexpr int kLightExtents = 503;
constexpr int kLightFov = 504;
constexpr int kLightColor = 505;
constexpr int kLightShadowMapCount = 507;
constexpr int kLightShadowBias = 509;
constexpr int kLightStableShadows = 512;
constexpr int kLightBoxMode = 513;
constexpr int kLightShadowDepthMargin = 514;
constexpr int kLightShadowSplits = 515;
} // namespace

cRenderNodeLight::cRenderNodeLight(cRenderWorld* world, const cRenderResMaterial& material)
    : cRenderNode(world), mParent(rootOf(world)), mMaterial(material.getHandle())
{
    adopt(r3dAddLightNode(mParent, nullptr, mMaterial, "LIGHTING", "SHADOWMAP"));
    // The light keeps its own reference, because setAttenuation writes to the material later, when
    // the caller's resource object may be gone.
    if (mMaterial)
        r3dAddResourceRef(mMaterial);
    // Equals the initial mAttenuationEnd, so getAttenuation agrees with the node before the first
    // setAttenuation.
    r3dSetNodeParamF(mHandle, kLightRadius, 0, 10.0f);
    r3dSetNodeParamF(mHandle, kLightFov, 0, 360.0f);
}

cRenderNodeLight::~cRenderNodeLight()
{
    // A light wrapped by handle leaves mMaterial at 0 and took no reference, so it returns none.
    // The base destructor removes the node after this.
    if (mMaterial)
        r3dRemoveResource(mMaterial);
}

void cRenderNodeLight::setColor(float r, float g, float b)
{
    if (!mHandle)
        return;
    r3dSetNodeParamF(mHandle, kLightColor, 0, r);
    r3dSetNodeParamF(mHandle, kLightColor, 1, g);
    r3dSetNodeParamF(mHandle, kLightColor, 2, b);
}

void cRenderNodeLight::getColor(float& r, float& g, float& b) const
{
    r = r3dGetNodeParamF(mHandle, kLightColor, 0);
    g = r3dGetNodeParamF(mHandle, kLightColor, 1);
    b = r3dGetNodeParamF(mHandle, kLightColor, 2);
}

void cRenderNodeLight::setAttenuation(float start, float end)
{
    mAttenuationStart = start;
    mAttenuationEnd = end;
    r3dSetNodeParamF(mHandle, kLightRadius, 0, end);
    if (mMaterial)
    {
        // The shader's factor (end - d) / (end - start) as d * x + y.
        const float range = end - start;
        // With start 2 and end 10 the uniform is (-0.125, 1.25): distance 2 gives 1 and distance
        // 10 gives 0. The two distances must differ, as their difference is the divisor. The
        // uniform belongs to the material, so lights that share one also share this falloff, while
        // the radius is set per node.
        r3dSetMaterialUniform(mMaterial, "attenuation", -1.0f / range, end / range, 0.0f, 0.0f, false);
    }
}

// Answers from the wrapper's own fields, not from the node. A light wrapped by handle therefore
// reports 1 and 10 until setAttenuation is called on that wrapper.
void cRenderNodeLight::getAttenuation(float& start, float& end) const
{
    start = mAttenuationStart;
    end = mAttenuationEnd;
}

void cRenderNodeLight::setDecalMode(bool on)
{
    r3dSetNodeParamI(mHandle, kLightBoxMode, on ? 1 : 0);
}

bool cRenderNodeLight::getDecalMode() const
{
    if (!mHandle)
        return false;
    const int mode = r3dGetNodeParamI(mHandle, kLightBoxMode);
    // INT32_MIN counts as off, so that it is not taken for a nonzero mode.
    return mode != 0 && mode != INT32_MIN;
}

void cRenderNodeLight::setDecalRadius(const vec3& radius)
{
    r3dSetNodeParamF(mHandle, kLightExtents, 0, radius.x);
    r3dSetNodeParamF(mHandle, kLightExtents, 1, radius.y);
    r3dSetNodeParamF(mHandle, kLightExtents, 2, radius.z);
}

vec3 cRenderNodeLight::getDecalRadius() const
{
    if (!mHandle)
        return vec3();
    return vec3(r3dGetNodeParamF(mHandle, kLightExtents, 0), r3dGetNodeParamF(mHandle, kLightExtents, 1),
                r3dGetNodeParamF(mHandle, kLightExtents, 2));
}

void cRenderNodeLight::setFov(float fov)
{
    r3dSetNodeParamF(mHandle, kLightFov, 0, fov);
}

float cRenderNodeLight::getFov() const
{
    return r3dGetNodeParamF(mHandle, kLightFov, 0);
}

void cRenderNodeLight::setShadowParams(int count, const float* splits, float bias, bool stable,
                                       float depthMargin)
{
    if (!mHandle)
        return;
    r3dSetNodeParamI(mHandle, kLightShadowMapCount, count);
    r3dSetNodeParamF(mHandle, kLightShadowBias, 0, bias);
    r3dSetNodeParamI(mHandle, kLightStableShadows, stable ? 1 : 0);
    r3dSetNodeParamF(mHandle, kLightShadowDepthMargin, 0, depthMargin);
    // splits must hold at least count values. A null pointer leaves the node's splits as they are,
    // while the parameters above are still set.
    for (int i = 0; splits && i < count; ++i)
        r3dSetNodeParamF(mHandle, kLightShadowSplits, i, splits[i]);
}

// ---- cRenderNodeModel -----------------------------------------------------------------------------

namespace
{
// Parameter numbers for model nodes (200 upwards) and mesh nodes (300 upwards); like the light's,
// they must match the layer.
constexpr int kModelGeometry = 200;
constexpr int kModelSoftwareSkinning = 201;
constexpr int kModelMaterial = 206;
constexpr int kModelDynamicBatching = 207;
constexpr int kModelInstanceParam = 208;
constexpr int kModelZOrderOffset = 209;
constexpr int kMeshMaterial = 300;
constexpr int kMeshBatchStart = 301;
constexpr int kMeshBatchCount = 302;
constexpr int kMeshVertRStart = 303;
constexpr int kMeshVertREnd = 304;

// Turns negative results into 0, so that the resource wrappers built from it get either a positive
// handle or none.
int handleParam(int node, int param)
{
    const int value = r3dGetNodeParamI(node, param);
    return value > 0 ? value : 0;
}
} // namespace

cRenderNodeModel::cRenderNodeModel(cRenderWorld* world, const cRenderResModel& model) : cRenderNode(world)
{
    instantiate(model);
}

cRenderNodeModel::cRenderNodeModel(cRenderWorld* world, const char* modelName, int flags) : cRenderNode(world)
{
    cRenderResModel model(modelName, flags);
    // Must come before instantiate, which makes no node from a model that is not loaded.
    model.loadWithGeometry();
    instantiate(model);
}

cRenderNodeModel::cRenderNodeModel(cRenderWorld* world, const cRenderResGeometry& geometry)
    : cRenderNode(world)
{
    adopt(r3dAddModelNode(rootOf(world), nullptr, geometry.getHandle()));
}

void cRenderNodeModel::instantiate(const cRenderResModel& model)
{
    // Leaves the wrapper at handle 0 without a log line; callers find out through getHandle().
    if (!model.isLoaded())
        return;
    const int handle = r3dAddModel(rootOf(mWorld), model.getHandle());
    // The resource determines what kind of node is created, so the type is checked before adopting
    // it. If the check fails, the wrapper stays at handle 0.
    if (handle && r3dGetNodeType(handle) == kNodeTypeModel)
        adopt(handle);
    else
        cLogger::logInternal(eLogSeverity::CodeError, kLogCategory, "Invalid Model resource");
}

void cRenderNodeModel::setupAnimStage(int stage, const cRenderResAnimation& anim, int layer,
                                      const char* startNode, bool additive)
{
    cRenderResAnimation animation(anim);
    // An animation that is not loaded yet is read from its file here, so its first setup may cost
    // file access. Handle 0 skips the load and is passed on as it is.
    if (animation.getHandle() && !animation.isLoaded())
        animation.loadFromFile();
    r3dSetupModelAnimStage(mHandle, stage, animation.getHandle(), layer, startNode, additive);
}

void cRenderNodeModel::setAnimParams(int stage, float time, float weight)
{
    r3dSetModelAnimParams(mHandle, stage, time, weight);
}

void cRenderNodeModel::setModelMorpher(const char* target, float weight)
{
    r3dSetModelMorpher(mHandle, target, weight);
}

void cRenderNodeModel::update(int flags)
{
    r3dUpdateModel(mHandle, flags);
}

void cRenderNodeModel::setSoftwareSkinning(bool on)
{
    r3dSetNodeParamI(mHandle, kModelSoftwareSkinning, on ? 1 : 0);
}

void cRenderNodeModel::setDynamicBatching(bool on)
{
    r3dSetNodeParamI(mHandle, kModelDynamicBatching, on ? 1 : 0);
}

cRenderResGeometry cRenderNodeModel::getGeometry() const
{
    return cRenderResGeometry(handleParam(mHandle, kModelGeometry));
}

void cRenderNodeModel::setGeometry(const cRenderResGeometry& geometry)
{
    r3dSetNodeParamI(mHandle, kModelGeometry, geometry.getHandle());
    // Setting the matrix to itself marks the transform changed, so the new geometry's boxes follow.
    const float* relative = nullptr;
    if (r3dGetNodeTransMats(mHandle, &relative, nullptr) && relative)
    {
        // relative points into the layer's own matrix, so a copy is passed back instead of the
        // memory that is about to be written.
        float m[16];
        std::memcpy(m, relative, sizeof(m));
        r3dSetNodeTransMat(mHandle, m);
    }
}

void cRenderNodeModel::setMaterial(const cRenderResMaterial& material)
{
    r3dSetNodeParamI(mHandle, kModelMaterial, material.getHandle());
}

cRenderResMaterial cRenderNodeModel::getMaterial() const
{
    return cRenderResMaterial(handleParam(mHandle, kModelMaterial));
}

void cRenderNodeModel::setInstanceParam(float a, float b, float c, float d)
{
    const float values[4] = {a, b, c, d};
    for (int i = 0; i < 4; ++i)
        r3dSetNodeParamF(mHandle, kModelInstanceParam, i, values[i]);
}

void cRenderNodeModel::setTransparentZOrderOffset(float offset)
{
    r3dSetNodeParamF(mHandle, kModelZOrderOffset, 0, offset);
}

bool cRenderNodeModel::checkIntersection(float ox, float oy, float oz, float dx, float dy, float dz) const
{
    return mHandle && r3dCheckIntersection(mHandle, ox, oy, oz, dx, dy, dz);
}

std::vector<int> cRenderNodeModel::getSubMeshIDs(int node, bool recursive)
{
    std::vector<int> meshes;
    // A lambda cannot name itself, so it receives itself as self in order to recurse.
    const auto walk = [&meshes, recursive](auto& self, int parent) -> void
    {
        for (int i = 0;; ++i)
        {
            const int child = r3dGetNodeChild(parent, i);
            if (child == 0)
                return;
            // A mesh is added before the walk goes below it, so parents come first. With mesh 7
            // under mesh 5, followed by mesh 6, the result is 5, 7, 6 with recursive and 5, 6
            // without. The descent also passes through children of other types, so a mesh under a
            // joint is found.
            if (r3dGetNodeType(child) == kNodeTypeMesh)
                meshes.push_back(child);
            if (recursive)
                self(self, child);
        }
    };
    if (node)
        walk(walk, node);
    return meshes;
}

// The mesh methods take a raw node handle, such as getMeshIDs returns, and do not check that it
// belongs to this model.
void cRenderNodeModel::removeMesh(int mesh)
{
    r3dRemoveNode(mesh);
}

const char* cRenderNodeModel::getMeshName(int mesh) const
{
    return r3dGetNodeParamStr(mesh, kNameParam);
}

// Passes on the layer's value unchanged, whereas getMaterial maps negative values to 0.
int cRenderNodeModel::getMeshMaterialID(int mesh) const
{
    return r3dGetNodeParamI(mesh, kMeshMaterial);
}

void cRenderNodeModel::setMeshMaterial(int mesh, const cRenderResMaterial& material)
{
    r3dSetNodeParamI(mesh, kMeshMaterial, material.getHandle());
}

int cRenderNodeModel::getMeshBatchStart(int mesh) const
{
    return r3dGetNodeParamI(mesh, kMeshBatchStart);
}

int cRenderNodeModel::getMeshBatchCount(int mesh) const
{
    return r3dGetNodeParamI(mesh, kMeshBatchCount);
}

int cRenderNodeModel::getMeshVertRStart(int mesh) const
{
    return r3dGetNodeParamI(mesh, kMeshVertRStart);
}

int cRenderNodeModel::getMeshVertREnd(int mesh) const
{
    return r3dGetNodeParamI(mesh, kMeshVertREnd);
}

void cRenderNodeModel::setMeshFlags(int mesh, int flags, bool set, bool recursive)
{
    r3dSetNodeFlags(mesh, flags, set, recursive);
}

// Does not clear the outputs first, unlike getTransformMatrices, so callers should start with null
// pointers.
void cRenderNodeModel::getMeshTransformMatrices(int mesh, const float** relative,
                                                const float** absolute) const
{
    r3dGetNodeTransMats(mesh, relative, absolute);
}

void cRenderNodeModel::setMeshTransformMatrix(int mesh, const float* m)
{
    r3dSetNodeTransMat(mesh, m);
}

void cRenderNodeModel::setMeshTransform(int mesh, float tx, float ty, float tz, float rx, float ry, float rz,
                                        float sx, float sy, float sz)
{
    r3dSetNodeTransform(mesh, tx, ty, tz, rx * kRadToDeg, ry * kRadToDeg, rz * kRadToDeg, sx, sy, sz);
}

// Replaces the mesh's matrix for the length of the query, with the same effect on its transform
// flag as getLocalAABB.
void cRenderNodeModel::getMeshLocalAABB(int mesh, float* minX, float* minY, float* minZ, float* maxX,
                                        float* maxY, float* maxZ)
{
    localAABB(mesh, minX, minY, minZ, maxX, maxY, maxZ);
}

} // namespace Tovk
