/*
 * Builds a model's meshes and joints from a template and keeps them, its geometry, its animation
 * and its skinning matrices together. The sub-nodes live in _meshes and _joints, while _nodeList
 * points at them in template order, parents first. Changes call markDirty, which marks the
 * sub-nodes as well; onUpdateTransform then brings the dirty ones up to date in list order.
 * _skinningStale tells the joints to recompute their matrices, and has to be set before that pass
 * whenever relative transforms, geometry or skeleton change. _boxDirty does the same for the
 * cached box.
 */
#include "r3d-bgfx/scene/ModelNode.h"

#include "r3d-bgfx/animation/AnimationController.h"
#include "r3d-bgfx/models/ModelResource.h"
#include "r3d-bgfx/modules/Modules.h"
#include "r3d-bgfx/resources/ResourceManager.h"
#include "r3d-bgfx/scene/Scene.h"
#include "r3d-bgfx/scene/SceneManager.h"
#include "r3d-bgfx/shaders/ShaderResource.h"

#include <algorithm>
#include <cstring>

namespace r3dBgfx
{

namespace
{
/// Shader-combination bits the mesh drawing adds to a material's flags.
constexpr uint64_t kGpuSkinningFlag = UINT64_C(1) << 31;
constexpr uint64_t kDynamicBatchingFlag = UINT64_C(1) << 30;
constexpr uint64_t kHardwareInstancingFlag = UINT64_C(1) << 29;
} // namespace

// Returns the handle of the new model node, or 0 when the resource has no template. The scene is
// given pointers to the sub-nodes, which remain elements of the model's own arrays.
int ModelNode::addNodes(ModelResource& resource)
{
    const ModelNodeTpl* tpl = resource.getModelTpl();
    if (!tpl)
        return 0;

    auto* model = new ModelNode();
    model->_templateFirstWord = tpl->topLevelCount;
    // Goes through setParamI so that the handle is resolved and its type checked. The geometry
    // must be in place before chooseSkinning, which reads its joints. No meshes exist yet, so
    // their local boxes are left to a later updateLocalMeshBoxes.
    if (tpl->geometry)
        model->setParamI(ModelNodeParams::GeoResI, tpl->geometry->getHandle());
    model->instantiateSubNodes(*tpl);
    model->chooseSkinning();

    SceneManager& scene = Modules::sceneMan();
    for (ModelSubNode* node : model->_nodeList)
        scene.addNode(node);
    return scene.addNode(model);
}

ModelNode::ModelNode() : SceneNode(SceneNodeTypes::Model) {}

ModelNode::~ModelNode() = default;

void ModelNode::instantiateSubNodes(const ModelNodeTpl& tpl)
{
    // Both arrays get their final size before the first pointer is taken. _nodeList, the parent
    // links and the scene point at the elements, so adding to the arrays later could move them and
    // leave those pointers dangling. A negative count is taken as 0.
    _meshes = std::vector<MeshNode>(static_cast<size_t>(std::max(tpl.meshCount, 0)));
    _joints = std::vector<JointNode>(static_cast<size_t>(std::max(tpl.jointCount, 0)));
    _nodeList.reserve(tpl.subNodes.size());

    size_t nextMesh = 0;
    size_t nextJoint = 0;
    for (const auto& subTpl : tpl.subNodes)
    {
        ModelSubNode* node = nullptr;
        if (subTpl->type == ModelSubNodeTypes::Mesh)
        {
            // A mesh entry beyond meshCount is dropped: with a count of 2, a third mesh entry gets
            // no node.
            if (nextMesh >= _meshes.size())
                continue;
            _meshes[nextMesh].init(*subTpl);
            node = &_meshes[nextMesh++];
        }
        else
        {
            if (nextJoint >= _joints.size())
                continue;
            _joints[nextJoint].init(*subTpl);
            node = &_joints[nextJoint++];
        }
        node->_model = this;
        const int parent = subTpl->parentIndex;
        // The index is looked up in the list built so far, so a parent has to come before its
        // children in the template. An index of -1, or one not yet reached, leaves the node
        // without a parent.
        node->_parentSubNode =
            parent >= 0 && parent < static_cast<int>(_nodeList.size()) ? _nodeList[parent] : nullptr;
        node->_firstChild = subTpl->firstChildIndex;
        // The range is inclusive: first child 4 with 3 children gives 4 to 6, and with no children
        // 4 to 3, which the loops over it skip.
        node->_lastChild = subTpl->firstChildIndex + subTpl->childCount - 1;
        _nodeList.push_back(node);
    }
}

// Gives each mesh one of three ways to be drawn: unskinned, skinned on the GPU, or skinned in
// software when the skeleton has more than kMaxGpuSkinningJoints joints.
void ModelNode::chooseSkinning()
{
    const unsigned skeletonJoints = _geometry ? static_cast<unsigned>(_geometry->getJoints().size()) : 0;
    bool needsRebasedIndices = false;
    for (MeshNode& mesh : _meshes)
    {
        mesh._gpuSkinned = false;
        mesh._softwareSkinned = false;
        // A skeleton of fewer than two joints counts as none, and this test also keeps a null
        // _geometry from being used. vertREnd is inclusive, so vertices 0 to 99 are asked for as 0
        // and 100.
        if (skeletonJoints >= 2 && _geometry->hasSkinningInfo(mesh._vertRStart, mesh._vertREnd + 1))
        {
            mesh._gpuSkinned = skeletonJoints <= kMaxGpuSkinningJoints;
            mesh._softwareSkinned = !mesh._gpuSkinned;
        }
        // One software-skinned mesh that starts past vertex 0 is enough to hand over the ranges of
        // the whole model, in _meshes order.
        if (mesh._softwareSkinned && mesh._vertRStart != 0)
            needsRebasedIndices = true;
    }
    if (!needsRebasedIndices)
        return;
    std::vector<MeshInfo> infos;
    infos.reserve(_meshes.size());
    for (const MeshNode& mesh : _meshes)
        infos.push_back({static_cast<int>(mesh._batchStart), static_cast<int>(mesh._batchCount),
                         static_cast<uint16_t>(mesh._vertRStart)});
    _geometry->enablePerMeshRender(infos.data(), static_cast<int>(infos.size()));
}

void ModelNode::setFlags(int flags, bool set, bool recursive)
{
    SceneNode::setFlags(flags, set, recursive);
    if (!recursive)
        return;
    // The list holds every sub-node, so each needs only its own flags.
    for (ModelSubNode* node : _nodeList)
        node->setFlags(flags, set, false);
}

int ModelNode::getParamI(int param)
{
    switch (param)
    {
    case ModelNodeParams::GeoResI:
        return _geometry ? _geometry->getHandle() : 0;
    case ModelNodeParams::MatResI:
        return _materialOverride ? _materialOverride->getHandle() : 0;
    case ModelNodeParams::DynamicBatchingI:
        return _dynamicBatching ? 1 : 0;
    default:
        return SceneNode::getParamI(param);
    }
}

void ModelNode::setParamI(int param, int value)
{
    switch (param)
    {
    case ModelNodeParams::GeoResI:
    {
        // 0 gets no special treatment here, unlike MatResI below, where it removes the override.
        // After a failed lookup the current geometry stays.
        Resource* res = Modules::resMan().resolveResHandle(value);
        if (!res || res->getType() != ResourceTypes::Geometry)
        {
            Modules::setError("Invalid handle in r3dSetNodeParamI for R3DModel::GeoResI");
            return;
        }
        setGeometryRes(*static_cast<GeometryResource*>(res));
        return;
    }
    case ModelNodeParams::MatResI:
    {
        if (value == 0)
        {
            _materialOverride = nullptr;
            return;
        }
        Resource* res = Modules::resMan().resolveResHandle(value);
        if (!res || res->getType() != ResourceTypes::Material)
        {
            Modules::setError("Invalid handle in r3dSetNodeParamI for R3DMesh::MatResI");
            return;
        }
        _materialOverride = static_cast<MaterialResource*>(res);
        return;
    }
    case ModelNodeParams::DynamicBatchingI:
        setDynamicBatching(value != 0);
        return;
    default:
        SceneNode::setParamI(param, value);
    }
}

float ModelNode::getParamF(int param, int index)
{
    if (param == ModelNodeParams::ShaderParamsF && index >= 0)
        return index <= 3 ? _shaderParams[index] : _sortDepthOffset;
    if (param == ModelNodeParams::SortDepthOffsetF)
        return _sortDepthOffset;
    return SceneNode::getParamF(param, index);
}

void ModelNode::setParamF(int param, int index, float value)
{
    if (param == ModelNodeParams::ShaderParamsF && index >= 0)
    {
        if (index <= 3)
            _shaderParams[index] = value;
        return;
    }
    if (param == ModelNodeParams::SortDepthOffsetF)
    {
        _sortDepthOffset = value;
        return;
    }
    SceneNode::setParamF(param, index, value);
}

// Returns the cached box until markDirty or updateLocalMeshBoxes sets _boxDirty. A new box is
// built from the mesh transforms, world boxes and joint positions left by the last transform
// update.
BoundingBox ModelNode::getBBox()
{
    if (!_boxDirty)
        return _bbox;
    _boxDirty = false;

    if (_jointsMoved && !_joints.empty() && _geometry)
    {
        Vec3f jointMin(kMaxFloat, kMaxFloat, kMaxFloat);
        Vec3f jointMax(-kMaxFloat, -kMaxFloat, -kMaxFloat);
        for (const JointNode& joint : _joints)
        {
            // Joint 0 is left out. If no other joint exists, jointMin and jointMax keep their
            // start values and both terms below come out as 0, so nothing is widened.
            if (joint._jointIndex == 0)
                continue;
            const Vec3f p = joint._modelSpaceTransform.getTrans();
            for (unsigned axis = 0; axis < 3; ++axis)
            {
                jointMin[axis] = std::min(jointMin[axis], p[axis]);
                jointMax[axis] = std::max(jointMax[axis], p[axis]);
            }
        }
        // Animated joints may carry vertices past the bind pose: widen each mesh by how far the
        // joints stray outside the skeleton's box.
        const BoundingBox& skeleton = _geometry->getSkeletonBox();
        for (MeshNode& mesh : _meshes)
        {
            BoundingBox widened = mesh._localBox;
            for (unsigned axis = 0; axis < 3; ++axis)
            {
                // Growth only, never shrinking. If the skeleton's box ends at x = 1 and a joint
                // reaches 1.5, the mesh's box gains 0.5 on that side; a joint at 0.8 changes
                // nothing.
                widened.min[axis] += std::min(0.0f, jointMin[axis] - skeleton.min[axis]);
                widened.max[axis] += std::max(0.0f, jointMax[axis] - skeleton.max[axis]);
            }
            widened.transform(mesh._transform);
            mesh._worldBox = widened;
        }
    }

    // Starts afresh so that a mesh that moved inward can make the union smaller again.
    _bbox = BoundingBox();
    for (const MeshNode& mesh : _meshes)
        _bbox.makeUnion(mesh._worldBox);
    return _bbox;
}

void ModelNode::markDirty()
{
    // Both are set before the early return below, because getBBox may have cleared _boxDirty since
    // the sub-nodes were marked.
    _boxDirty = true;
    setDirty(true);
    // A walker is marked for its animation and again for its move in one frame; the second time
    // every sub-node is already dirty and transformed.
    if (_subNodesMarked)
        return;
    // When the list names every mesh and joint, the arrays are walked instead: they hold the nodes one
    // after another, which the memory system streams in where the list's order jumps between them.
    if (_nodeList.size() == _meshes.size() + _joints.size())
    {
        for (MeshNode& mesh : _meshes)
            mesh.setDirtyNonRoot(true);
        for (JointNode& joint : _joints)
            joint.setDirtyNonRoot(true);
    }
    else
    {
        for (ModelSubNode* node : _nodeList)
            node->setDirtyNonRoot(true);
    }
    // Holds until onUpdateTransform has taken over the marked nodes or onDetach clears the list.
    _subNodesMarked = true;
}

// Asks the meshes one by one and keeps the hit nearest to origin. The points come back in world
// space, so hits of differently scaled meshes can be compared. point is left alone on a miss.
bool ModelNode::checkIntersection(const Vec3f& origin, const Vec3f& direction, Vec3f& point)
{
    bool hit = false;
    Vec3f nearest(kMaxFloat, kMaxFloat, kMaxFloat);
    for (ModelSubNode* node : _nodeList)
    {
        if (node->getType() != SceneNodeTypes::Mesh)
            continue;
        Vec3f p;
        if (!node->checkIntersection(origin, direction, p))
            continue;
        // Compared as distances, not squares: the far start point would overflow a square.
        if ((p - origin).length() < (nearest - origin).length())
            nearest = p;
        hit = true;
    }
    if (hit)
        point = nearest;
    return hit;
}

void ModelNode::onDetach()
{
    // The manager may already be gone at shutdown. The nodes themselves stay in _meshes and
    // _joints; only their places in the scene and in the list are given up.
    if (Modules::hasSceneManager())
    {
        SceneManager& scene = Modules::sceneMan();
        for (ModelSubNode* node : _nodeList)
            scene.removeNode(*node);
    }
    _nodeList.clear();
    _subNodesMarked = false;
}

void ModelNode::onUpdateTransform()
{
    // Comes first because it renews the local boxes that MeshNode::updateWorld transforms below.
    if (_nodeListDirty)
        rebuildNodeList();
    // With every sub-node dirty, every joint computes its skinning matrix in this update.
    const bool everyJointComputes = _subNodesMarked && _geometry;
    // Cleared after its value was read above, so that the next markDirty marks the sub-nodes
    // again.
    _subNodesMarked = false;
    // The list holds parents before their children, so one pass in its order brings each node up to
    // date after its parent, as the walk down from each node to its children did.
    for (ModelSubNode* node : _nodeList)
    {
        if (!node->_dirty)
            continue;
        // updateWorld is used because it leaves the children alone; they come up later in this
        // same loop.
        if (node->getType() == SceneNodeTypes::Mesh)
            static_cast<MeshNode*>(node)->updateWorld();
        else
            static_cast<JointNode*>(node)->updateWorld();
        node->_dirty = false;
    }
    // After a pass over only some of the joints, the others may still hold old matrices, so the
    // flag stays set until a pass covers them all. Without geometry no matrices were written, and
    // it stays set too.
    if (everyJointComputes)
        _skinningStale = false;
}

void ModelNode::prefetchRenderables() const
{
    if (!Modules::hasVisScene())
        return;
    const Scene& scene = Modules::visScene();
    for (const MeshNode& mesh : _meshes)
        scene.prefetchRenderable(mesh._renderableHandle);
}

// Registers the sub-nodes with the animation controller afresh, in list order, then renews the
// local boxes. Without a controller only the boxes are done, and animController calls this again
// once it has made one.
void ModelNode::rebuildNodeList()
{
    if (_animController)
    {
        _animController->clearNodeList();
        _animController->reserveNodes(_nodeList.size());
        for (ModelSubNode* node : _nodeList)
            _animController->registerNode(node);
    }
    updateLocalMeshBoxes();
    _nodeListDirty = false;
}

void ModelNode::setGeometryRes(GeometryResource& geometry)
{
    const size_t skeletonJoints = geometry.getJoints().size();
    // Three rows a joint, starting as the identity: 4 joints take 12 rows, and joint 2 has rows 6
    // to 8. Joint 0 depends on this start value, since JointNode::updateWorld does not write it.
    _skinMatRows.assign(skeletonJoints * 3, Vec4f());
    for (size_t joint = 0; joint < skeletonJoints; ++joint)
    {
        _skinMatRows[joint * 3 + 0] = Vec4f(1, 0, 0, 0);
        _skinMatRows[joint * 3 + 1] = Vec4f(0, 1, 0, 0);
        _skinMatRows[joint * 3 + 2] = Vec4f(0, 0, 1, 0);
    }
    // The old morphers name targets of the previous geometry, so they are replaced, with weights
    // back at 0.
    _morphers.clear();
    const std::vector<MorphTarget>& targets = geometry.getMorphTargets();
    for (size_t j = 0; j < targets.size(); ++j)
        _morphers.push_back({targets[j].name, static_cast<int>(j), 0.0f});
    // Has to be set before updateLocalMeshBoxes, which reads the vertex count and boxes from it.
    _geometry = &geometry;
    _jointsMoved = true;
    _skinningStale = true;
    updateLocalMeshBoxes();
}

void ModelNode::updateLocalMeshBoxes()
{
    _boxDirty = true;
    // A never-culled model gets the largest possible boxes instead of measured ones. The flag is
    // read here, so changing it takes effect when this runs again.
    if ((getFlags() & SceneNodeFlags::NeverCulled) != 0)
    {
        const BoundingBox unbounded(Vec3f(-kMaxFloat, -kMaxFloat, -kMaxFloat),
                                    Vec3f(kMaxFloat, kMaxFloat, kMaxFloat));
        _bbox = unbounded;
        for (MeshNode& mesh : _meshes)
            mesh._localBox = unbounded;
        return;
    }
    const uint32_t vertexCount = _geometry ? static_cast<uint32_t>(_geometry->getVertexCount()) : 0;
    for (MeshNode& mesh : _meshes)
    {
        // The last vertex is inclusive: with 100 vertices, 0 to 99 is measured, while 50 to 100
        // gets a default box. Without geometry the count is 0, the test fails and _geometry is not
        // touched.
        if (mesh._vertREnd >= mesh._vertRStart && mesh._vertRStart < vertexCount &&
            mesh._vertREnd < vertexCount)
            mesh._localBox = _geometry->getBoundingBox(mesh._vertRStart, mesh._vertREnd);
        else
            mesh._localBox = BoundingBox();
    }
}

// Creates the controller on first use, so a model that is not animated carries none. The rebuild
// hands it the sub-nodes before a caller can set up a stage.
AnimationController& ModelNode::animController()
{
    if (!_animController)
    {
        _animController = std::make_unique<AnimationController>();
        rebuildNodeList();
    }
    return *_animController;
}

bool ModelNode::setupAnimStage(int stage, AnimationResource* anim, int layer, const std::string& startNode,
                               bool additive)
{
    AnimationController& controller = animController();
    // The controller must know the current nodes before startNode is given to it. If
    // animController has just made the controller, the list is already rebuilt and this is
    // skipped.
    if (_nodeListDirty)
        rebuildNodeList();
    if (!controller.setupAnimStage(stage, anim, layer, startNode, additive))
        return false;
    markDirty();
    return true;
}

bool ModelNode::setAnimParams(int stage, float time, float weight)
{
    // On failure the model is not marked, so no update is caused.
    if (!animController().setAnimParams(stage, time, weight))
        return false;
    markDirty();
    return true;
}

// Runs the animation and geometry steps that flags asks for. Without a controller the animation
// step is skipped, including its transform update.
void ModelNode::update(int flags)
{
    if ((flags & ModelUpdateFlags::Animation) != 0 && _animController)
    {
        if (_nodeListDirty)
            rebuildNodeList();
        // The sub-nodes and their items are cold by now (moving the model touched only the nodes' flags);
        // the pose gives them time to arrive before the update reads and writes them.
        prefetchSubNodes();
        prefetchRenderables();
        const bool allowFast = (flags & ModelUpdateFlags::NoFastAnimation) == 0;
        if (_animController->animate(allowFast))
        {
            // Both flags must be set before updateTransform below: joints skip their model-space
            // and skinning matrices unless _skinningStale is set.
            _jointsMoved = true;
            _skinningStale = true;
            markDirty();
        }
        // Also with the pose held: a walker that only moved is brought up to date while its nodes are
        // at hand, not later at the draw.
        updateTransform();
    }
    // Comes after the animation step, so with both flags given the model is left dirty again and
    // the new local boxes reach the world boxes at the next update.
    if ((flags & ModelUpdateFlags::Geometry) != 0)
    {
        updateLocalMeshBoxes();
        markDirty();
    }
}

void ModelNode::setupAnimSkeleton(const char** names, int count)
{
    // Slots start as null and stay so for a null or unknown name. A non-empty list also switches
    // JointNode::updateWorld to the turned bind pose, hence the stale mark below; a count of 0 or
    // less switches it back.
    _animSkeleton.assign(static_cast<size_t>(std::max(count, 0)), nullptr);
    _skinningStale = true;
    for (size_t i = 0; i < _animSkeleton.size(); ++i)
    {
        if (!names || !names[i])
            continue;
        for (ModelSubNode* node : _nodeList)
        {
            // The first node of that name in list order wins, be it a mesh or a joint.
            if (node->getName() == names[i])
            {
                _animSkeleton[i] = node;
                break;
            }
        }
    }
}

bool ModelNode::updateAnimSkeleton(const Matrix4f* matrices, int count)
{
    // count must equal the number of slots made by setupAnimSkeleton, checked before anything is
    // written, so a refused call leaves the pose as it was.
    if (count != static_cast<int>(_animSkeleton.size()) || (count > 0 && !matrices))
    {
        Modules::setError("Invalid numjoints", nullptr);
        return false;
    }
    for (size_t i = 0; i < _animSkeleton.size(); ++i)
    {
        // An empty slot skips its matrix, so matrices[i] keeps matching names[i] from the setup
        // call.
        if (_animSkeleton[i])
            _animSkeleton[i]->_relTransform = matrices[i];
    }
    // The relative transforms just written replace those the animation left, so the controller is
    // told before its next run.
    if (_animController)
        _animController->invalidatePose();
    _skinningStale = true;
    markDirty();
    return true;
}

bool ModelNode::setMorphParam(const std::string& name, float weight)
{
    if (!_geometry || _morphers.empty())
        return false;
    bool matched = false;
    bool active = false;
    for (Morpher& morpher : _morphers)
    {
        // An empty name sets every morpher, for instance to reset them all with weight 0.
        if (name.empty() || morpher.name == name)
        {
            morpher.weight = weight;
            matched = true;
        }
        // Taken over all morphers, not just the matched ones: with weights 0.5 and 0.2, setting
        // the first to 0 leaves morphing active.
        active = active || morpher.weight != 0.0f;
    }
    _morphActive = active;
    markDirty();
    return matched;
}

void ModelNode::setHardwareInstanceData(const float* data, unsigned count, unsigned stride)
{
    const size_t size = size_t(count) * stride;
    const size_t oldSize = size_t(_instanceCount) * size_t(_instanceStride);
    // Only the total size in bytes counts: 100 instances of 64 bytes and 200 of 32 both take 6400,
    // so the buffer is kept.
    if (!_instanceData || size != oldSize)
        _instanceData = std::make_unique<unsigned char[]>(size);
    _instanceCount = static_cast<int>(count);
    _instanceStride = static_cast<int>(stride);
    // The data is copied, so the caller may free its own afterwards. With null data a new buffer
    // holds zeros, while a kept one still has its former contents.
    if (data && size > 0)
        std::memcpy(_instanceData.get(), data, size);
}

// Works out for each mesh the flags it would be drawn with and has its shader prepare that
// combination. Meshes without a material or shader are passed over.
void ModelNode::preloadShaderCombination()
{
    for (const MeshNode& mesh : _meshes)
    {
        MaterialResource* material = mesh.getMaterial();
        ShaderResource* shader = material ? material->getShader() : nullptr;
        if (!shader)
            continue;
        uint64_t flags = material->getShaderFlags();
        if (mesh._gpuSkinned)
            flags |= kGpuSkinningFlag;
        else if (_instanceCount >= 2)
            flags |= kHardwareInstancingFlag;
        if (_dynamicBatching && mesh._batchable)
            flags |= kDynamicBatchingFlag;
        // Applied last, so the mask can also strip the bits added above. Flags 0110 with mask 0100
        // and override flags 0001 give 0101. The shader is still that of the mesh's own material.
        if (_materialOverride)
            flags = (flags & _materialOverride->getShaderFlagMask()) | _materialOverride->getShaderFlags();
        shader->preLoadCombination(flags, nullptr);
    }
}

// Lets a caller write one matrix directly. The stale mark means that the next update of the joint
// with this index computes and writes its own matrix over it, except for joint 0.
void ModelNode::setSkinningMat(unsigned index, const Matrix4f& matrix)
{
    _skinningStale = true;
    writeSkinningMat(index, matrix);
}

void ModelNode::writeSkinningMat(unsigned index, const Matrix4f& matrix)
{
    if (index >= getSkeletonJointCount())
        return;
    // at takes the column first, so each stored vector is one row with the translation in w: a
    // plain move by (5, 6, 7) is stored as (1, 0, 0, 5), (0, 1, 0, 6), (0, 0, 1, 7). The fourth
    // row is not kept.
    for (unsigned row = 0; row < 3; ++row)
        _skinMatRows[3 * index + row] =
            Vec4f(matrix.at(0, row), matrix.at(1, row), matrix.at(2, row), matrix.at(3, row));
}

void ModelNode::setDynamicBatching(bool on)
{
    // Set in advance and taken back at the end if the geometry cannot prepare the batches, so
    // getParamI may read 0 after a request to turn it on.
    _dynamicBatching = on;
    if (!on)
        return;
    rebuildNodeList();
    if (_meshes.empty())
        return;
    // Every new instance of a batched model comes here (debris, a walker coming back), so the lists
    // keep their room from one call to the next.
    thread_local std::vector<MeshInfo> infos;
    thread_local std::vector<MeshInfo> sorted;
    infos.clear();
    for (const MeshNode& mesh : _meshes)
        infos.push_back({static_cast<int>(mesh._batchStart), static_cast<int>(mesh._batchCount), 0});
    // Meshes that lie one after another in the indices are also prepared as one range, so that a
    // model whose meshes all stand where the model does is drawn as one copy instead of one per mesh.
    sorted.assign(infos.begin(), infos.end());
    // Sorts the copy, so that infos keeps its entries in _meshes order.
    std::sort(sorted.begin(), sorted.end(),
              [](const MeshInfo& a, const MeshInfo& b) { return a.firstIndex < b.firstIndex; });
    bool adjoining = sorted.size() >= 2;
    // Each range must start exactly where the one before ends: (0, 30), (30, 60), (90, 12) adjoin,
    // and a second range starting at 36 would not. A single mesh needs no joint range.
    for (size_t m = 1; m < sorted.size() && adjoining; ++m)
        adjoining = sorted[m].firstIndex == sorted[m - 1].firstIndex + sorted[m - 1].indexCount;
    // Reset first, so that ranges from an earlier call do not outlast a change of the meshes. A
    // count of 0 means there is no joint range.
    _wholeBatchStart = 0;
    _wholeBatchCount = 0;
    if (adjoining)
    {
        _wholeBatchStart = uint32_t(sorted.front().firstIndex);
        // End of the last range minus the start of the first: 90 + 12 - 0 gives 102 indices in the
        // example above.
        _wholeBatchCount = uint32_t(sorted.back().firstIndex + sorted.back().indexCount) - _wholeBatchStart;
        infos.push_back({int(_wholeBatchStart), int(_wholeBatchCount), 0});
    }
    if (!_geometry ||
        !_geometry->enableDynamicBatching(kDynamicBatchCopies, infos.data(), static_cast<int>(infos.size())))
        _dynamicBatching = false;
}

} // namespace r3dBgfx
