/*
 * Creates, walks, configures and removes scene nodes by handle. New nodes hang from the root,
 * while meshes and joints belong to a model and sit in its node list, which the parent and child
 * lookups translate into handles. Functions resolve the handle and its type before casting, so a
 * wrong one records an error and yields a failure value: 0, false, INT_MIN, NaN or an empty
 * string. Resources are resolved before a node is allocated, so a failed add leaves nothing to
 * free.
 */
#include "r3d-bgfx/r3d.h"
#include "r3d-bgfx/r3dHandles.h"

#include "r3d-bgfx/animation/AnimationResource.h"
#include "r3d-bgfx/geometry/GeometryResource.h"
#include "r3d-bgfx/materials/MaterialResource.h"
#include "r3d-bgfx/models/ModelResource.h"
#include "r3d-bgfx/pipelines/PipelineResource.h"
#include "r3d-bgfx/scene/CameraNode.h"
#include "r3d-bgfx/scene/LightNode.h"
#include "r3d-bgfx/scene/ModelNode.h"

#include <vector>

using namespace r3dBgfx;
using namespace r3dBgfx::flat;

namespace
{

// Guards the casts to ModelSubNode, which are valid for these two types only.
bool isSubNode(const SceneNode& node)
{
    return node.getType() == SceneNodeTypes::Mesh || node.getType() == SceneNodeTypes::Joint;
}

} // namespace

int r3dGetNodeType(int node)
{
    SceneNode* n = resolveNode(node, "r3dGetNodeType");
    return n ? n->getType() : 0;
}

int r3dGetNodeParent(int node)
{
    SceneNode* n = resolveNode(node, "r3dGetNodeParent");
    // A node directly under the root also returns 0, but unlike a bad handle it records no error.
    if (!n || !isSubNode(*n))
        return 0;
    // The answer is the owning model even for a mesh below a joint; the sub-node between them is
    // not reported.
    ModelNode* model = static_cast<ModelSubNode*>(n)->getModel();
    return model ? model->getHandle() : 0;
}

int r3dGetNodeChild(int node, int index)
{
    SceneNode* n = resolveNode(node, "r3dGetNodeChild");
    if (!n || index < 0)
        return 0;
    if (n->getType() == SceneNodeTypes::Model)
    {
        // The model's own children are the sub-nodes that hang from it directly; deeper ones are
        // reached through their parents, so a walk over children meets each sub-node once.
        int seen = 0;
        // The index counts only sub-nodes without a parent sub-node. For a list A, B (under A), C,
        // index 1 skips B and returns C. The order of the && matters: seen must not grow for B.
        for (ModelSubNode* sub : static_cast<ModelNode*>(n)->getNodeList())
            if (!sub->getParentSubNode() && seen++ == index)
                return sub->getHandle();
        return 0;
    }
    if (!isSubNode(*n))
        return 0;
    auto* sub = static_cast<ModelSubNode*>(n);
    const ModelNode* model = sub->getModel();
    // A sub-node's children lie side by side in the model's list, so the index is an offset into
    // that run. With first child 4 and last child 6, index 2 gives entry 6 and index 3 gives 7,
    // which is past the end and returns 0.
    const int child = sub->getFirstChild() + index;
    if (!model || child > sub->getLastChild() || child >= int(model->getNodeList().size()))
        return 0;
    return model->getNodeList()[size_t(child)]->getHandle();
}

int r3dGetNextNode(int type, int start)
{
    if (!Modules::hasSceneManager())
        return 0;
    // Start 0 begins a walk; passing each returned handle back in continues it until 0 comes back.
    SceneNode* n = Modules::sceneMan().getNextNode(type, start);
    return n ? n->getHandle() : 0;
}

int r3dAddModel(int parent, int modelRes)
{
    if (!checkRootParent(parent, "r3dAddModel"))
        return 0;
    auto* model = resolveRes<ModelResource>(modelRes, ResourceTypes::Model, "r3dAddModel");
    // A resource that exists but is not loaded also gives 0, without an error recorded here.
    if (!model || !model->isLoaded())
        return 0;
    // Unlike the other add functions, this one has no addNode call of its own; the result of
    // addNodes is returned as the handle.
    return ModelNode::addNodes(*model);
}

int r3dAddModelNode(int parent, const char*, int geometryRes)
{
    if (!checkRootParent(parent, "r3dAddModelNode"))
        return 0;
    auto* geometry = resolveRes<GeometryResource>(geometryRes, ResourceTypes::Geometry, "r3dAddModelNode");
    if (!geometry)
        return 0;
    // The geometry is set before addNode, so the node enters the scene complete. The raw pointer
    // is handed to the scene manager and not deleted here.
    auto* node = new ModelNode();
    node->setGeometryRes(*geometry);
    return Modules::sceneMan().addNode(node);
}

int r3dAddLightNode(int parent, const char*, int materialRes, const char* lightingContext,
                    const char* shadowContext)
{
    if (!checkRootParent(parent, "r3dAddLightNode"))
        return 0;
    MaterialResource* material = nullptr;
    // 0 stands for a light without a material; any other handle must resolve to a material or no
    // light is created.
    if (materialRes != 0)
    {
        material = resolveRes<MaterialResource>(materialRes, ResourceTypes::Material, "r3dAddLightNode");
        if (!material)
            return 0;
    }
    return Modules::sceneMan().addNode(new LightNode(material, lightingContext, shadowContext));
}

int r3dAddCameraNode(int parent, const char*, int pipelineRes)
{
    if (!checkRootParent(parent, "r3dAddCameraNode"))
        return 0;
    auto* pipeline = resolveRes<PipelineResource>(pipelineRes, ResourceTypes::Pipeline, "r3dAddCameraNode");
    // The pipeline is mandatory, unlike a light's material: 0 fails here like any other bad
    // handle.
    if (!pipeline)
        return 0;
    return Modules::sceneMan().addNode(new CameraNode(pipeline));
}

bool r3dRemoveNode(int node)
{
    SceneNode* n = resolveNode(node, "r3dRemoveNode");
    if (!n)
        return false;
    // The refusal goes to the log and not through setError, unlike a bad handle.
    if (isSubNode(*n))
    {
        // A model owns its meshes and joints; they go with it.
        Modules::log().write(LogLevel::Error, "Cannot remove Mesh/Joint nodes");
        return false;
    }
    Modules::sceneMan().removeNode(*n);
    return true;
}

void r3dRemoveAllNodes()
{
    if (Modules::hasSceneManager())
        Modules::sceneMan().removeAllNodes();
}

int r3dGetNodeCount()
{
    return Modules::hasSceneManager() ? Modules::sceneMan().getNodeCount() : 0;
}

bool r3dCheckNodeTransFlag(int node, bool reset)
{
    SceneNode* n = resolveNode(node, "r3dCheckNodeTransFlag");
    if (!n)
        return false;
    // Read before the reset below, so the caller learns the state as it was.
    const bool transformed = n->isTransformed();
    if (reset)
    {
        n->clearTransformed();
        // The owning model is told when one of its sub-nodes loses the flag; other node types have
        // no model to tell.
        if (n->getType() == SceneNodeTypes::Mesh || n->getType() == SceneNodeTypes::Joint)
            if (ModelNode* model = static_cast<ModelSubNode*>(n)->getModel())
                model->onSubNodeTransformedCleared();
    }
    return transformed;
}

int r3dGetNodeParamI(int node, int param)
{
    SceneNode* n = resolveNode(node, "r3dGetNodeParamI");
    // INT_MIN marks the bad handle because 0 and -1 may be real parameter values.
    return n ? n->getParamI(param) : kIntFailure;
}

void r3dSetNodeParamI(int node, int param, int value)
{
    if (SceneNode* n = resolveNode(node, "r3dSetNodeParamI"))
        n->setParamI(param, value);
}

float r3dGetNodeParamF(int node, int param, int compIdx)
{
    SceneNode* n = resolveNode(node, "r3dGetNodeParamF");
    // NaN never compares equal, even to itself, so callers must test for this failure with isnan.
    return n ? n->getParamF(param, compIdx) : nanFailure();
}

void r3dSetNodeParamF(int node, int param, int compIdx, float value)
{
    if (SceneNode* n = resolveNode(node, "r3dSetNodeParamF"))
        n->setParamF(param, compIdx, value);
}

const char* r3dGetNodeParamStr(int node, int param)
{
    SceneNode* n = resolveNode(node, "r3dGetNodeParamStr");
    return n ? n->getParamStr(param) : "";
}

void r3dSetNodeParamStr(int node, int param, const char* value)
{
    // Null is stored as an empty string, so setParamStr always gets a real pointer.
    if (SceneNode* n = resolveNode(node, "r3dSetNodeParamStr"))
        n->setParamStr(param, value ? value : "");
}

int r3dGetNodeFlags(int node)
{
    // 0 is also what a node without flags would give; only the recorded error tells the two apart.
    SceneNode* n = resolveNode(node, "r3dGetNodeFlags");
    return n ? n->getFlags() : 0;
}

void r3dSetNodeFlags(int node, int flags, bool on, bool recursive)
{
    if (SceneNode* n = resolveNode(node, "r3dSetNodeFlags"))
        n->setFlags(flags, on, recursive);
}

bool r3dSetupModelAnimStage(int modelNode, int stage, int animationRes, int layer, const char* startNode,
                            bool additive)
{
    auto* model = resolveNode<ModelNode>(modelNode, SceneNodeTypes::Model, "r3dSetupModelAnimStage");
    if (!model)
        return false;
    // Handle 0 passes a null animation on to the stage. A nonzero handle that is no animation
    // returns before the model is touched.
    AnimationResource* anim = nullptr;
    if (animationRes != 0)
    {
        anim =
            resolveRes<AnimationResource>(animationRes, ResourceTypes::Animation, "r3dSetupModelAnimStage");
        if (!anim)
            return false;
    }
    return model->setupAnimStage(stage, anim, layer, str(startNode), additive);
}

bool r3dSetModelAnimParams(int modelNode, int stage, float time, float weight)
{
    auto* model = resolveNode<ModelNode>(modelNode, SceneNodeTypes::Model, "r3dSetModelAnimParams");
    return model && model->setAnimParams(stage, time, weight);
}

bool r3dSetModelMorpher(int modelNode, const char* target, float weight)
{
    auto* model = resolveNode<ModelNode>(modelNode, SceneNodeTypes::Model, "r3dSetModelMorpher");
    return model && model->setMorphParam(str(target), weight);
}

bool r3dSetupModelAnimSkeleton(int modelNode, const char** jointNames, int count)
{
    auto* model = resolveNode<ModelNode>(modelNode, SceneNodeTypes::Model, "r3dSetupModelAnimSkeleton");
    if (!model)
        return false;
    // A null array is accepted as long as count is not positive; a negative count is then treated
    // as 0.
    if (count > 0 && !jointNames)
    {
        Modules::setError("Invalid pointer in r3dSetupModelAnimSkeleton");
        return false;
    }
    model->setupAnimSkeleton(jointNames, count < 0 ? 0 : count);
    return true;
}

bool r3dUpdateModelAnimSkeleton(int modelNode, const float* matrices, int count)
{
    auto* model = resolveNode<ModelNode>(modelNode, SceneNodeTypes::Model, "r3dUpdateModelAnimSkeleton");
    if (!model)
        return false;
    if (count > 0 && !matrices)
    {
        Modules::setError("Invalid pointer in r3dUpdateModelAnimSkeleton");
        return false;
    }
    std::vector<Matrix4f> mats;
    // A negative count cast straight to size_t would become a huge number and make reserve throw.
    mats.reserve(size_t(count > 0 ? count : 0));
    // Matrices are packed sixteen floats apart, so the third one starts at float 32.
    for (int i = 0; i < count; ++i)
        mats.emplace_back(matrices + 16 * i);
    // The copies die when this function returns, so the model must not keep the pointer.
    return model->updateAnimSkeleton(mats.data(), count);
}

bool r3dUpdateModel(int modelNode, int flags)
{
    auto* model = resolveNode<ModelNode>(modelNode, SceneNodeTypes::Model, "r3dUpdateModel");
    if (!model)
        return false;
    model->update(flags);
    return true;
}

bool r3dSetModelHardwareInstanceData(int modelNode, const float* data, unsigned count, unsigned stride)
{
    auto* model = resolveNode<ModelNode>(modelNode, SceneNodeTypes::Model, "r3dSetModelHardwareInstanceData");
    if (!model)
        return false;
    model->setHardwareInstanceData(data, count, stride);
    return true;
}

bool r3dModelNodeCompileShaderCombination(int modelNode)
{
    auto* model =
        resolveNode<ModelNode>(modelNode, SceneNodeTypes::Model, "r3dModelNodeCompileShaderCombination");
    if (!model)
        return false;
    // True says only that the model was found; the preload itself reports nothing back.
    model->preloadShaderCombination();
    return true;
}

bool r3dSetupCameraView(int cameraNode, float fov, float aspect, float nearDist, float farDist)
{
    auto* camera = resolveNode<CameraNode>(cameraNode, SceneNodeTypes::Camera, "r3dSetupCameraView");
    if (!camera)
        return false;
    camera->setupViewParams(fov, aspect, nearDist, farDist);
    return true;
}

bool r3dGetCameraProjMat(int cameraNode, float* projMat)
{
    auto* camera = resolveNode<CameraNode>(cameraNode, SceneNodeTypes::Camera, "r3dGetCameraProjMat");
    if (!camera)
        return false;
    if (!projMat)
    {
        Modules::setError("Invalid pointer in r3dGetCameraProjMat", nullptr);
        return false;
    }
    // Brings the camera up to date first, so that the matrix reflects the latest changes.
    camera->updateTransform();
    const Matrix4f& proj = camera->getCullProjection();
    // The caller's array must hold sixteen floats; they are written in the matrix's storage order.
    for (int i = 0; i < 16; ++i)
        projMat[i] = proj.x[i];
    return true;
}

void r3dShowOverlays(const float*, int, float, float, float, float, int, int)
{
    // All arguments are ignored and nothing is drawn; the call only records an error.
    Modules::setError("r3dShowOverlays not supported", nullptr);
}

void r3dClearOverlays()
{
    Modules::setError("r3dClearOverlays not supported", nullptr);
}
