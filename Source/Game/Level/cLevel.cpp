/*
 * Keeps a level's nodes and components in two lists and drives them together with the
 * environment's sun and skydome. Adding a node or component merely attaches it; create() then
 * brings components, nodes and the environment to life in that order, and destroy() takes them
 * down in the same order. A partial destroy leaves the lists intact so that create() can build the
 * level again, while a full one empties them. Nodes are held through shared pointers and may
 * outlive the level, whereas components and the two environment render nodes are deleted here.
 */
#include "Game/Level/cLevel.h"

#include "Core/engine/cLogger.h"
#include "Core/files/ChunkId.h"
#include "Core/files/cChunkReader.h"
#include "Core/files/cFile.h"
#include "Core/files/cFileManager.h"
#include "Core/object/cClassManager.h"
#include "Core/object/dyn_cast.h"
#include "Core/render/cRenderNode.h"
#include "Core/render/cRenderResource.h"
#include "Core/render/cRenderRoot.h"
#include "Core/world/cGameWorld.h"
#include "Game/Level/Environment/sEnvironmentParams.h"
#include "Game/Level/cLevelComponent.h"
#include "Game/Level/cNodeTemplate.h"
#include "Game/Level/cNode_Actor.h"
#include "Game/Level/cNode_Group.h"
#include "Game/Level/cNode_ScriptLink.h"
#include "Game/Level/cResourceProject.h"

#include <algorithm>

namespace
{
constexpr const char* kCategory = "Level";
} // namespace

cLevel::cLevel(Tovk::cGameWorld* world, bool editor) : mEditor(editor), mWorld(world) {}

cLevel::~cLevel()
{
    destroy(true);
}

void cLevel::destroy(bool full)
{
    // The lists stay untouched in this part, which is what lets create() follow a partial destroy.
    for (cLevelComponent* component : mComponents)
        component->destroy(full);
    for (const Tovk::shared_ptr<cNode>& node : mNodes)
        node->destroy();
    destroyEnvironment();
    if (full)
    {
        // A node somebody else still holds must not point at a level that forgot it.
        for (const Tovk::shared_ptr<cNode>& node : mNodes)
            node->setLevel(nullptr);
        mNodes.clear();
        for (cLevelComponent* component : mComponents)
            delete component;
        mComponents.clear();
        // With no nodes left, numbering can start over without clashing with a uid in this level.
        mNextNodeUid = 1;
    }
    // Comes last, once the nodes and the environment have let go of their resources; the render
    // root may already be gone at shutdown.
    if (Tovk::cRenderRoot* root = Tovk::cRenderRoot::mSingleton)
        root->releaseUnusedResources();
}

void cLevel::create()
{
    for (cLevelComponent* component : mComponents)
        component->create();
    // This walks the live list, so a node's create() must not add or remove nodes of the level.
    for (const Tovk::shared_ptr<cNode>& node : mNodes)
        node->create();
    createEnvironment();
}

void cLevel::createEnvironment()
{
    // Dropping the old pair first lets this be called repeatedly without leaking a sun or skydome;
    // an unknown environment therefore leaves the level with neither.
    destroyEnvironment();
    cResourceProject* project = cResourceProject::mSingleton;
    sEnvironmentParams* environment =
        project ? project->getEnvironmentParams(mEnvironmentName.c_str()) : nullptr;
    if (!environment)
    {
        Tovk::cLogger::logInternal(Tovk::eLogSeverity::AssetError, kCategory, "Invalid env:%s",
                                   mEnvironmentName.c_str());
        return;
    }
    Tovk::cRenderWorld* renderWorld = mWorld ? mWorld->getRenderWorld() : nullptr;
    // The flag is inverted because setup() asks whether fog is off. With a fog distance of 100 the
    // density is 0.01 when enabled and 0 when disabled.
    mSunRenderNode = environment->setup(renderWorld, !mFogEnabled);
    if (environment->mSkydomeMeshFilename.empty())
        return;
    Tovk::cRenderResModel skydome(environment->mSkydomeMeshFilename.c_str(), 0);
    skydome.loadWithGeometry();
    // A skydome that fails to load costs just the dome; the sun made above stays.
    if (!skydome.isLoaded())
        return;
    mSkydomeRenderNode = new Tovk::cRenderNodeModel(renderWorld, skydome);
    placeSkydome();
}

void cLevel::destroyEnvironment()
{
    deleteSunRenderNode();
    delete mSkydomeRenderNode;
    mSkydomeRenderNode = nullptr;
}

void cLevel::deleteSunRenderNode()
{
    delete mSunRenderNode;
    mSunRenderNode = nullptr;
}

void cLevel::placeSkydome()
{
    // Position and scale are kept in the members even without a dome, and createEnvironment()
    // applies them to the next one. The rotation is the identity quaternion and the scale is
    // uniform.
    if (mSkydomeRenderNode)
        mSkydomeRenderNode->setTransform(mSkydomePos.x, mSkydomePos.y, mSkydomePos.z, 0.0f, 0.0f, 0.0f, 1.0f,
                                         mSkydomeScale, mSkydomeScale, mSkydomeScale);
}

void cLevel::setSkydomePos(const Tovk::vec3& position)
{
    mSkydomePos = position;
    placeSkydome();
}

void cLevel::setSkydomeScale(float scale)
{
    mSkydomeScale = scale;
    placeSkydome();
}

void cLevel::setFogEnabled(bool enabled)
{
    if (enabled == mFogEnabled)
        return;
    // Must be set before the rebuild, since createEnvironment() reads it to choose the fog
    // density.
    mFogEnabled = enabled;
    destroyEnvironment();
    createEnvironment();
}

cNode* cLevel::addNode(unsigned templateId, unsigned uid)
{
    cNode* node = cNode::create(templateId, uid);
    if (node)
        addNode(node);
    return node;
}

void cLevel::addNode(cNode* node)
{
    if (!node)
        return;
    // The level is set before the node joins the list, but create() is left to the caller.
    node->setLevel(this);
    mNodes.emplace_back(node);
}

void cLevel::removeNode(cNode* node)
{
    auto found = std::find(mNodes.begin(), mNodes.end(), node);
    if (found == mNodes.end())
        return;
    // Keeps the node alive until it has been taken apart.
    Tovk::shared_ptr<cNode> held = *found;
    // The node still knows its level while it is being destroyed and is detached afterwards. The
    // iterator is used again below, so destroy() must not change the node list.
    held->destroy();
    held->setLevel(nullptr);
    mNodes.erase(found);
}

void cLevel::replaceNode(cNode* old, cNode* replacement)
{
    if (!old || !replacement || old == replacement)
        return;
    // Groups and links keep their own references to nodes, so these are redirected before the list
    // entry changes. The type check is what makes each static_cast valid.
    for (const Tovk::shared_ptr<cNode>& node : mNodes)
    {
        if (node->getType() == eNodeType::Group)
            static_cast<cNode_Group*>(node.get())->replaceNode(old, replacement);
        else if (node->getType() == eNodeType::ScriptLink)
            static_cast<cNode_ScriptLink*>(node.get())->replaceNode(old, replacement);
    }
    auto found = std::find(mNodes.begin(), mNodes.end(), old);
    if (found == mNodes.end())
        return;
    // Overwriting the slot instead of erasing and appending keeps every other node's index, which
    // link lists rely on.
    Tovk::shared_ptr<cNode> held = *found;
    held->destroy();
    *found = replacement;
    replacement->setLevel(this);
    replacement->create();
}

void cLevel::resetNodes()
{
    for (const Tovk::shared_ptr<cNode>& node : mNodes)
        node->create();
}

cNode* cLevel::getNode(Tovk::cRenderNode* renderNode)
{
    if (!renderNode)
        return nullptr;
    for (const Tovk::shared_ptr<cNode>& node : mNodes)
        if (node->hasRenderNode(renderNode))
            return node.get();
    return nullptr;
}

cNode* cLevel::getNodeByIndex(int index) const
{
    if (index < 0 || index >= static_cast<int>(mNodes.size()))
        return nullptr;
    return mNodes[static_cast<size_t>(index)].get();
}

bool cLevel::addComponent(cLevelComponent* component)
{
    if (!component)
        return false;
    // The test matches the exact class, so a singleton does not block a component of a derived
    // class.
    if (component->isSingleton() && getComponent(component->getClass()))
    {
        Tovk::cLogger::logInternal(Tovk::eLogSeverity::CodeError, kCategory,
                                   "%s is singleton component and the level already has one",
                                   component->getClassName());
        return false;
    }
    component->setLevel(this);
    // From here on the level owns the component and deletes it in destroy(true).
    mComponents.push_back(component);
    return true;
}

cLevelComponent* cLevel::getComponent(const Tovk::cClassInfo* classInfo) const
{
    for (cLevelComponent* component : mComponents)
        if (component->getClass() == classInfo)
            return component;
    return nullptr;
}

void cLevel::removeComponent(cLevelComponent* component)
{
    // Ownership passes back to the caller, who must delete the component; one that is not in the
    // list is ignored.
    auto found = std::find(mComponents.begin(), mComponents.end(), component);
    if (found != mComponents.end())
        mComponents.erase(found);
}
