#pragma once
// The renderer's flat interface: plain functions on integer handles. Misuse never aborts; it sets
// the error flag (r3dGetError), logs a message and returns a failure value: INT_MIN for an int
// parameter read, a quiet NaN for a float, an empty string, 0 for handles and counts, false, or -1
// where a function says so. Strings passed in may be null and count as empty.

#include <cstdint>

extern "C"
{
    typedef void (*r3dMessageCallback)(int level, const char* message);

    // ---- Engine -------------------------------------------------------------------------------

    const char* r3dGetVersionString();
    bool r3dCheckExtension(const char* extensionName);
    bool r3dGetError();

    /// True at once when already initialised; the device pointer is not used.
    bool r3dInit(void* device);
    void r3dRelease();

    /// Pops the oldest queued message; the text stays valid until the next call. Empty when none.
    const char* r3dGetMessage(int* level, float* time);
    /// Null makes messages queue again.
    void r3dSetMessageCallback(r3dMessageCallback callback);
    bool r3dGetShaderCompilationMessage(int* shaderHandle, unsigned long long* flags, int* materialHandle);

    float r3dGetOption(int param);
    bool r3dSetOption(int param, float value);
    float r3dGetStat(int param, bool reset);
    int r3dGetCaps(int param);

    /// Called with true before the graphics device goes away and with false once it is back.
    void r3dHandleBgfxReset(bool release);

    /// Draws the scene through the camera's pipeline.
    void r3dRender(int cameraNode);
    /// Draws only the listed nodes; handles that name no node are skipped.
    void r3dRenderNodes(int cameraNode, const int* nodes, int count);
    void r3dFinalizeFrame();

    // ---- Resources ----------------------------------------------------------------------------
    // The element kind argument of the parameter functions is not used: the parameter implies it.

    int r3dGetResType(int res);
    const char* r3dGetResName(int res);
    /// The next handle after start of that type (0: any), 0 at the end.
    int r3dGetNextResource(int type, int start);
    int r3dFindResource(int type, const char* name);
    /// The existing or a new resource, with a user reference; 0 for an unregistered type.
    int r3dAddResource(int type, const char* name, int flags);
    void r3dAddResourceRef(int res);
    int r3dCloneResource(int res, const char* newName);
    /// Drops a user reference; the user count left, -1 on error.
    int r3dRemoveResource(int res);
    bool r3dIsResLoaded(int res);
    bool r3dLoadResource(int res, const char* data, int size);
    void r3dUnloadResource(int res);
    int r3dGetResElemCount(int res, int elem);
    /// -1 on error.
    int r3dFindResElem(int res, int elem, int param, const char* value);
    int r3dGetResParamI(int res, int elem, int elemIdx, int param);
    void r3dSetResParamI(int res, int elem, int elemIdx, int param, int value);
    float r3dGetResParamF(int res, int elem, int elemIdx, int param, int compIdx);
    void r3dSetResParamF(int res, int elem, int elemIdx, int param, int compIdx, float value);
    bool r3dGetResParamFV(int res, int param, int elemIdx, float* out, int count);
    const char* r3dGetResParamStr(int res, int elem, int elemIdx, int param);
    void r3dSetResParamStr(int res, int elem, int elemIdx, int param, const char* value);
    void* r3dMapResStream(int res, int elem, int elemIdx, int stream, bool read, bool write);
    void r3dUnmapResStream(int res);
    /// The index-th resource waiting for data, 0 when none.
    int r3dQueryUnloadedResource(int index);
    int r3dGetUnloadedResourceCount();
    void r3dReleaseUnusedResources();

    // ---- Typed resources ----------------------------------------------------------------------

    /// Texture format ids: 1 RGBA8, 2 to 4 BC1 to BC3, 5 RGBA16F, 6 RGBA32F, 8 to 11 PTC12, PTC12A,
    /// PTC14, PTC14A, 12 ETC1, 13 R8, 14 R16F (r3dLoadTexture) or R16 (r3dCreateTexture); 0, 7 and
    /// others none.
    bool r3dLoadTexture(int texture, int width, int height, int depth, int format, int flags,
                        const void* pixels);
    /// A texture array whose layer i is the container or image file layerData[i] of layerSizes[i] bytes.
    bool r3dLoadTextureLayers(int texture, int layerCount, const char* const* layerData,
                              const int* layerSizes);
    /// A new texture with one user reference; 0 when a texture of that name exists. Pixels, when
    /// given, hold every level (and every face) the texture gets, largest first.
    int r3dCreateTexture(const char* name, int width, int height, int depth, int format, int flags,
                         const void* pixels);
    /// Reads a level back into destination (complete after the next frame); format receives the bytes
    /// per pixel. False on error and when size is below the level's bytes.
    bool r3dReadTexture(int texture, int slice, int* width, int* height, int* format, void* destination,
                        int size);
    /// Zeroed CPU arrays of that many vertices and indices, to be filled through the streams.
    bool r3dLoadGeometry(int geometry, int vertexCount, int indexCount);
    void r3dSetShaderPreambles(const char* vertex, const char* pixel, const char* context);
    bool r3dShaderPreLoadCombination(int shader, unsigned long long flags);
    bool r3dMaterialCompileShaderCombination(int material, unsigned long long addFlags,
                                             unsigned long long removeFlags);
    bool r3dSetMaterialUniform(int material, const char* name, float a, float b, float c, float d,
                               bool create);
    bool r3dSetMaterialSampler(int material, const char* name, int texture, int value, bool create);
    bool r3dRemoveMaterialSampler(int material, const char* name);
    /// False when the name is no shader flag name.
    bool r3dSetMaterialShaderFlag(int material, const char* flagName, bool on);
    void r3dSetPipelinePreamble(const char* text);
    bool r3dResizePipelineBuffers(int pipeline, int width, int height);
    /// A screenshot of the pipeline's render target (the back buffer for an empty name) into the file.
    bool r3dGetRenderTargetData(int pipeline, const char* targetName, const char* fileName);

    // ---- Scene nodes --------------------------------------------------------------------------
    // Node handle 1 is the scene root, the only parent new models, lights and cameras may have.

    int r3dGetNodeType(int node);
    /// The owning model of a mesh or joint; 0 for other nodes.
    int r3dGetNodeParent(int node);
    /// A model's top-level sub-node or a mesh's or joint's child by index; 0 past the end.
    int r3dGetNodeChild(int node, int index);
    /// The next root node of that type (0: any) at slot start or later, 0 at the end.
    int r3dGetNextNode(int type, int start);
    /// 0 without error while the model resource is not loaded.
    int r3dAddModel(int parent, int modelRes);
    int r3dAddModelNode(int parent, const char* name, int geometryRes);
    int r3dAddLightNode(int parent, const char* name, int materialRes, const char* lightingContext,
                        const char* shadowContext);
    int r3dAddCameraNode(int parent, const char* name, int pipelineRes);
    /// Removes the node and its sub-nodes; meshes and joints belong to their model and stay.
    bool r3dRemoveNode(int node);
    void r3dRemoveAllNodes();
    int r3dGetNodeCount();
    bool r3dCheckNodeTransFlag(int node, bool reset);
    /// The relative transform, rotation in degrees; every output may be null.
    bool r3dGetNodeTransform(int node, float* tx, float* ty, float* tz, float* rx, float* ry, float* rz,
                             float* sx, float* sy, float* sz);
    bool r3dGetNodeTransformQ(int node, float* tx, float* ty, float* tz, float* qx, float* qy, float* qz,
                              float* qw, float* sx, float* sy, float* sz);
    bool r3dSetNodeTransform(int node, float tx, float ty, float tz, float rx, float ry, float rz, float sx,
                             float sy, float sz);
    bool r3dSetNodeTransformQ(int node, float tx, float ty, float tz, float qx, float qy, float qz, float qw,
                              float sx, float sy, float sz);
    /// Ask the memory system ahead for the node's first bytes, and then for a model's meshes and joints,
    /// before a loop over many nodes reaches it; they change nothing and report no error, not even for
    /// an invalid handle.
    void r3dPrefetchNode(int node);
    void r3dPrefetchModelSubNodes(int node);
    /// Column-major 4 x 4 matrices owned by the node.
    bool r3dGetNodeTransMats(int node, const float** relative, const float** absolute);
    bool r3dSetNodeTransMat(int node, const float* matrix);
    int r3dGetNodeParamI(int node, int param);
    void r3dSetNodeParamI(int node, int param, int value);
    float r3dGetNodeParamF(int node, int param, int compIdx);
    void r3dSetNodeParamF(int node, int param, int compIdx, float value);
    const char* r3dGetNodeParamStr(int node, int param);
    void r3dSetNodeParamStr(int node, int param, const char* value);
    int r3dGetNodeFlags(int node);
    void r3dSetNodeFlags(int node, int flags, bool on, bool recursive);
    /// The world box, merged with the boxes of every child when withChildren; outputs may be null.
    bool r3dGetNodeAABB(int node, float* minX, float* minY, float* minZ, float* maxX, float* maxY,
                        float* maxZ, bool withChildren);
    bool r3dGetMeshNodeLocalAABB(int node, float* minX, float* minY, float* minZ, float* maxX, float* maxY,
                                 float* maxZ);
    bool r3dSetupModelAnimStage(int modelNode, int stage, int animationRes, int layer, const char* startNode,
                                bool additive);
    bool r3dSetModelAnimParams(int modelNode, int stage, float time, float weight);
    bool r3dSetModelMorpher(int modelNode, const char* target, float weight);
    bool r3dSetupModelAnimSkeleton(int modelNode, const char** jointNames, int count);
    /// count column-major matrices of 16 floats.
    bool r3dUpdateModelAnimSkeleton(int modelNode, const float* matrices, int count);
    bool r3dUpdateModel(int modelNode, int flags);
    bool r3dSetModelHardwareInstanceData(int modelNode, const float* data, unsigned count, unsigned stride);
    bool r3dModelNodeCompileShaderCombination(int modelNode);
    bool r3dSetupCameraView(int cameraNode, float fov, float aspect, float nearDist, float farDist);
    bool r3dGetCameraProjMat(int cameraNode, float* projMat);
    /// Against the whole scene; keeps the numNearest nearest hits (all for 0). Their number.
    int r3dCastRay(float ox, float oy, float oz, float dx, float dy, float dz, int numNearest);
    int r3dCastRayNodes(float ox, float oy, float oz, float dx, float dy, float dz, int numNearest,
                        const int* nodes, int count);
    /// False past the last hit; intersection receives three floats.
    bool r3dGetCastRayResult(int index, int* node, float* distance, float* intersection);
    bool r3dCheckIntersection(int node, float ox, float oy, float oz, float dx, float dy, float dz);
    /// The number of nodes inside the camera's frustum, -1 for a bad camera.
    int r3dFrustumTest(int cameraNode, bool, bool);
    int r3dGetFrustumTestResult(int index);
    /// -1 when the camera culls the node (or on error), else 0.
    int r3dCheckNodeVisibility(int node, int cameraNode, bool, bool);
    /// Not supported.
    void r3dShowOverlays(const float* vertices, int vertexCount, float r, float g, float b, float a,
                         int materialRes, int flags);
    void r3dClearOverlays();
}

// ---- Handle wrappers ----------------------------------------------------------------------------

/// One resource handle holding one user reference while it is not 0.
class r3dRes
{
public:
    r3dRes() = default;
    explicit r3dRes(int handle) : _handle(handle)
    {
        if (_handle)
            r3dAddResourceRef(_handle);
    }
    r3dRes(const r3dRes& other) : r3dRes(other._handle) {}
    r3dRes& operator=(const r3dRes& other)
    {
        // The new reference is taken first, so assigning a handle to itself keeps it alive.
        const int handle = other._handle;
        if (handle)
            r3dAddResourceRef(handle);
        if (_handle)
            r3dRemoveResource(_handle);
        _handle = handle;
        return *this;
    }
    ~r3dRes()
    {
        if (_handle)
            r3dRemoveResource(_handle);
    }

    bool load(const char* data, int size) { return r3dLoadResource(_handle, data, size); }
    bool isLoaded() const { return r3dIsResLoaded(_handle); }
    int getParamI(int param, int elemIdx) const { return r3dGetResParamI(_handle, 0, elemIdx, param); }
    void* mapStream(int stream, int elemIdx, bool read, bool write)
    {
        return r3dMapResStream(_handle, 0, elemIdx, stream, read, write);
    }
    void unmapStream() { r3dUnmapResStream(_handle); }

    int getHandle() const { return _handle; }
    operator int() const { return _handle; }

protected:
    /// Adopts a handle whose reference the caller already took.
    struct Adopt
    {
    };
    r3dRes(int handle, Adopt) : _handle(handle) {}

    int _handle = 0;
};

/// r3dRes of one resource type, added by name.
template <int kType> class r3dResTyped : public r3dRes
{
public:
    r3dResTyped() = default;
    r3dResTyped(const char* name, int flags) : r3dRes(r3dAddResource(kType, name, flags), Adopt{}) {}
    explicit r3dResTyped(int handle) : r3dRes(handle) {}
};

using r3dResModel = r3dResTyped<1>;
using r3dResGeometry = r3dResTyped<2>;
using r3dResAnimation = r3dResTyped<3>;
using r3dResShader = r3dResTyped<6>;
using r3dResTexture = r3dResTyped<7>;

class r3dResMaterial : public r3dResTyped<4>
{
public:
    using r3dResTyped<4>::r3dResTyped;

    bool setShaderFlag(const char* name, bool on) { return r3dSetMaterialShaderFlag(_handle, name, on); }
    bool setUniform(const char* name, float a, float b, float c, float d)
    {
        return r3dSetMaterialUniform(_handle, name, a, b, c, d, true);
    }
    bool setSampler(const char* name, int texture, int value)
    {
        return r3dSetMaterialSampler(_handle, name, texture, value, true);
    }
};

/// One node handle; it does not own the node.
class r3dNode
{
public:
    r3dNode() = default;
    explicit r3dNode(int handle) : _handle(handle) {}

    void destroy()
    {
        r3dRemoveNode(_handle);
        _handle = 0;
    }
    void setTransform(float tx, float ty, float tz, float rx, float ry, float rz, float sx, float sy,
                      float sz)
    {
        r3dSetNodeTransform(_handle, tx, ty, tz, rx, ry, rz, sx, sy, sz);
    }
    void setTransform(float tx, float ty, float tz, float qx, float qy, float qz, float qw, float sx,
                      float sy, float sz)
    {
        r3dSetNodeTransformQ(_handle, tx, ty, tz, qx, qy, qz, qw, sx, sy, sz);
    }
    void setTransform(const float* matrix) { r3dSetNodeTransMat(_handle, matrix); }
    void getTransform(float* tx, float* ty, float* tz, float* rx, float* ry, float* rz, float* sx, float* sy,
                      float* sz) const
    {
        r3dGetNodeTransform(_handle, tx, ty, tz, rx, ry, rz, sx, sy, sz);
    }
    void getTransform(float* tx, float* ty, float* tz, float* qx, float* qy, float* qz, float* qw, float* sx,
                      float* sy, float* sz) const
    {
        r3dGetNodeTransformQ(_handle, tx, ty, tz, qx, qy, qz, qw, sx, sy, sz);
    }
    void getAABB(float* minX, float* minY, float* minZ, float* maxX, float* maxY, float* maxZ,
                 bool withChildren) const
    {
        r3dGetNodeAABB(_handle, minX, minY, minZ, maxX, maxY, maxZ, withChildren);
    }
    void setParamI(int param, int value) { r3dSetNodeParamI(_handle, param, value); }
    int getParamI(int param) const { return r3dGetNodeParamI(_handle, param); }
    void setParamF(int param, int compIdx, float value) { r3dSetNodeParamF(_handle, param, compIdx, value); }
    float getParamF(int param, int compIdx) const { return r3dGetNodeParamF(_handle, param, compIdx); }
    void setParamF3(int param, float a, float b, float c)
    {
        r3dSetNodeParamF(_handle, param, 0, a);
        r3dSetNodeParamF(_handle, param, 1, b);
        r3dSetNodeParamF(_handle, param, 2, c);
    }
    void setParamF4(int param, float a, float b, float c, float d)
    {
        setParamF3(param, a, b, c);
        r3dSetNodeParamF(_handle, param, 3, d);
    }
    void setFlags(int flags, bool on) { r3dSetNodeFlags(_handle, flags, on, true); }
    r3dNode getChild(int index) const { return r3dNode(r3dGetNodeChild(_handle, index)); }

    int getHandle() const { return _handle; }
    operator int() const { return _handle; }

protected:
    int _handle = 0;
};

/// A mesh sub-node of a model.
class r3dNodeMesh : public r3dNode
{
public:
    using r3dNode::r3dNode;
};

class r3dNodeModel : public r3dNode
{
public:
    using r3dNode::r3dNode;

    bool create(const r3dResModel& model)
    {
        _handle = r3dAddModel(1, model.getHandle());
        return _handle != 0;
    }
    bool setupAnimStage(int stage, const r3dResAnimation& anim, int layer, const char* startNode,
                        bool additive)
    {
        return r3dSetupModelAnimStage(_handle, stage, anim.getHandle(), layer, startNode, additive);
    }
    bool setAnimParams(int stage, float time, float weight)
    {
        return r3dSetModelAnimParams(_handle, stage, time, weight);
    }
    bool update(int flags) { return r3dUpdateModel(_handle, flags); }
};
