#pragma once

#include "r3d-bgfx/geometry/GeometryResource.h"
#include "r3d-bgfx/materials/MaterialResource.h"
#include "r3d-bgfx/math/Vec4f.h"
#include "r3d-bgfx/resources/SmartResPtr.h"
#include "r3d-bgfx/scene/JointNode.h"
#include "r3d-bgfx/scene/MeshNode.h"

#include <memory>
#include <string>
#include <vector>

namespace r3dBgfx
{

class AnimationController;
class AnimationResource;
class ModelResource;

/// Model parameter ids.
struct ModelNodeParams
{
    enum Enum
    {
        GeoResI = 200,
        MatResI = 206, ///< material override
        DynamicBatchingI = 207,
        ShaderParamsF = 208, ///< items 0 to 3
        SortDepthOffsetF = 209
    };
};

/// ModelNode::update flags.
struct ModelUpdateFlags
{
    enum Enum
    {
        Animation = 1,
        Geometry = 4, ///< recompute the local mesh boxes
        NoFastAnimation = 8
    };
};

struct Morpher
{
    std::string name;
    int index = 0; ///< the geometry's morph target
    float weight = 0.0f;
};

/// The instance of a model resource: its geometry, an optional material override, the mesh and
/// joint sub-nodes made from the model's template, skinning matrices, morph weights, the
/// animation controller and per-instance shader and instancing data.
/// The renderer's count, for one draw pass, of how many of a model's meshes each render command sees;
/// a model whose every mesh is seen is drawn as one batched copy for that command.
struct WholeBatchTally
{
    static constexpr unsigned kCommands = 32; ///< one bit of a renderable's frustum mask each

    uint32_t pass = 0;            ///< the draw pass the counts are of; 0 before the first
    uint32_t gathered = 0;        ///< bit j: the whole model is gathered for command j
    int8_t eligible = -1;         ///< -1 until checked in this pass
    uint8_t seen[kCommands] = {}; ///< visible meshes per command
};

class ModelNode : public SceneNode
{
public:
    /// Meshes batched into one draw by dynamic batching.
    static constexpr int kDynamicBatchCopies = 15;
    /// Skeletons up to this size are skinned on the GPU, larger ones on the CPU.
    static constexpr unsigned kMaxGpuSkinningJoints = 15;

    /// Creates the model node of the resource's template and its sub-nodes, adds them all to the
    /// scene manager and returns the model's handle.
    static int addNodes(ModelResource& resource);

    ModelNode();
    ~ModelNode() override;

    void setFlags(int flags, bool set, bool recursive) override;
    int getParamI(int param) override;
    void setParamI(int param, int value) override;
    float getParamF(int param, int index) override;
    void setParamF(int param, int index, float value) override;
    BoundingBox getBBox() override;
    void markDirty() override;
    /// The nearest hit over its meshes.
    bool checkIntersection(const Vec3f& origin, const Vec3f& direction, Vec3f& point) override;
    /// Removes every sub-node from the scene manager.
    void onDetach() override;
    void onUpdateTransform() override;

    void setGeometryRes(GeometryResource& geometry);
    bool setupAnimStage(int stage, AnimationResource* anim, int layer, const std::string& startNode,
                        bool additive);
    bool setAnimParams(int stage, float time, float weight);
    /// ModelUpdateFlags.
    void update(int flags);
    void setupAnimSkeleton(const char** names, int count);
    /// False ("Invalid numjoints") when count differs from the skeleton's size.
    bool updateAnimSkeleton(const Matrix4f* matrices, int count);
    /// Weights the morphers of that name (every one for ""); whether one matched.
    bool setMorphParam(const std::string& name, float weight);
    void setHardwareInstanceData(const float* data, unsigned count, unsigned stride);
    void preloadShaderCombination();
    /// Writes the matrix's upper three rows as skinMatRows[3 index .. 3 index + 2]; the joints write
    /// their own again at their next transform update.
    void setSkinningMat(unsigned index, const Matrix4f& matrix);
    /// Asks for the memory of every mesh and joint, and of the node list the update walks, ahead of the
    /// model's transform update.
    void prefetchSubNodes() const
    {
        prefetchBytes(_nodeList.data(), _nodeList.size() * sizeof(ModelSubNode*));
        prefetchBytes(_meshes.data(), _meshes.size() * sizeof(MeshNode));
        prefetchBytes(_joints.data(), _joints.size() * sizeof(JointNode));
    }
    /// Asks for the visibility scene's items of the meshes ahead of a transform update, which writes
    /// their boxes; the meshes themselves should be at hand.
    void prefetchRenderables() const;
    /// Called when a sub-node's transformed flag is cleared from outside.
    void onSubNodeTransformedCleared() { _subNodesMarked = false; }

    GeometryResource* getGeometry() const { return _geometry.get(); }
    MaterialResource* getMaterialOverride() const { return _materialOverride.get(); }
    const std::vector<ModelSubNode*>& getNodeList() const { return _nodeList; }
    std::vector<MeshNode>& getMeshes() { return _meshes; }
    std::vector<JointNode>& getJoints() { return _joints; }
    const std::vector<Vec4f>& getSkinMatRows() const { return _skinMatRows; }
    const std::vector<Morpher>& getMorphers() const { return _morphers; }
    AnimationController* getAnimController() const { return _animController.get(); }
    bool isJointsMoved() const { return _jointsMoved; }
    bool isMorphActive() const { return _morphActive; }
    bool isDynamicBatching() const { return _dynamicBatching; }
    /// The index range that holds every mesh, prepared for dynamic batching when the meshes lie one
    /// after another; a count of 0 otherwise.
    uint32_t getWholeBatchStart() const { return _wholeBatchStart; }
    uint32_t getWholeBatchCount() const { return _wholeBatchCount; }
    WholeBatchTally& wholeBatchTally() { return _wholeBatchTally; }
    const float* getShaderParams() const { return _shaderParams; }
    float getSortDepthOffset() const { return _sortDepthOffset; }
    int getInstanceCount() const { return _instanceCount; }
    int getInstanceStride() const { return _instanceStride; }
    const unsigned char* getInstanceData() const { return _instanceData.get(); }
    /// The number of skeleton joints: the geometry's inverse bind matrices.
    unsigned getSkeletonJointCount() const { return static_cast<unsigned>(_skinMatRows.size() / 3); }

private:
    friend class ModelSubNode;
    friend class JointNode;

    void instantiateSubNodes(const struct ModelNodeTpl& tpl);
    void chooseSkinning();
    void updateLocalMeshBoxes();
    void rebuildNodeList();
    AnimationController& animController();
    void setDynamicBatching(bool on);
    void writeSkinningMat(unsigned index, const Matrix4f& matrix);

    SmartResPtr<GeometryResource> _geometry;
    SmartResPtr<MaterialResource> _materialOverride;
    bool _boxDirty = false;
    BoundingBox _bbox;                    ///< union of the meshes' world boxes, cached
    std::vector<ModelSubNode*> _nodeList; ///< every mesh and joint in template order
    int _templateFirstWord = 0;           ///< kept from the template; not used for drawing
    std::vector<MeshNode> _meshes;
    std::vector<JointNode> _joints;
    std::vector<Vec4f> _skinMatRows; ///< three rows per skeleton joint
    std::vector<Morpher> _morphers;
    std::unique_ptr<AnimationController> _animController;
    std::vector<ModelSubNode*> _animSkeleton;
    bool _jointsMoved = false;
    bool _nodeListDirty = false;
    bool _morphActive = false;
    bool _dynamicBatching = false;
    uint32_t _wholeBatchStart = 0;
    uint32_t _wholeBatchCount = 0;
    WholeBatchTally _wholeBatchTally;
    /// Every sub-node has been made dirty and transformed since the last transform update, so
    /// marking the model again needs no walk over them.
    bool _subNodesMarked = false;
    /// Some input of the skinning matrices (a relative transform, the geometry, the skeleton set
    /// from outside) may have changed since every joint last computed them. While it is clear, a
    /// model that only moves keeps its model-space joint transforms and skinning matrices.
    bool _skinningStale = true;
    float _shaderParams[4] = {};
    float _sortDepthOffset = 0.0f;
    int _instanceCount = 1;
    int _instanceStride = 0;
    std::unique_ptr<unsigned char[]> _instanceData;
};

} // namespace r3dBgfx
