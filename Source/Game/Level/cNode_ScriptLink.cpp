/*
 * Joins two level nodes as the source and target of a script link and draws the join as a red
 * prism in the editor. Both ends are weak references, and box and prism are computed from their
 * current positions on each call. The stored position is a midpoint that placeAtMidpoint() has to
 * refresh. The event and action texts are only carried here; the source's actor node reads them
 * when it is created.
 */
#include "Game/Level/cNode_ScriptLink.h"

#include "Core/engine/cLogger.h"
#include "Core/render/cRenderNode.h"
#include "Core/render/cRenderResource.h"
#include "Core/render/cRenderWorld.h"
#include "Core/world/cGameWorld.h"
#include "Game/Level/cLevel.h"

#include <cmath>

namespace
{
bool isActorNode(const cNode* node)
{
    return node && node->getType() == eNodeType::Actor;
}

Tovk::vec3 positionOf(const Tovk::weak_ptr<cNode>& end)
{
    const cNode* node = end.get();
    return node ? node->getPosition() : Tovk::vec3();
}
} // namespace

cNode_ScriptLink::cNode_ScriptLink(cLevel* level, cNode* source, cNode* target, unsigned uid)
    : cNode(kNoTemplate)
{
    // Only logged: the link is still built with the ends it was given.
    if (!isActorNode(source) || !isActorNode(target))
        Tovk::cLogger::logInternal(Tovk::eLogSeverity::AssetError, "Level",
                                   "link must be between two actor node. this link will probably do nothing");
    mLevel = level;
    mSource = source;
    mTarget = target;
    // Zero means no uid was given, and the one from the base class stays.
    if (uid != 0)
        mUid = uid;
    placeAtMidpoint();
}

cNode_ScriptLink::~cNode_ScriptLink()
{
    destroy();
}

void cNode_ScriptLink::placeAtMidpoint()
{
    // Ends at (0, 0, 0) and (4, 2, 0) give (2, 1, 0). An end that is gone counts as the default
    // vector.
    mPosition = (getSourcePos() + getTargetPos()) * 0.5f;
}

void cNode_ScriptLink::getWorldBB(Tovk::vec3& centre, Tovk::vec3& size)
{
    const Tovk::vec3 from = getSourcePos();
    const Tovk::vec3 to = getTargetPos();
    centre = (from + to) * 0.5f;
    // The absolute value keeps the size positive whichever way the link runs: x from 5 to 1 gives
    // 4.
    size = {std::fabs(to.x - from.x), std::fabs(to.y - from.y), std::fabs(to.z - from.z)};
}

void cNode_ScriptLink::getLocalBB(Tovk::vec3& centre, Tovk::vec3& size)
{
    centre = Tovk::vec3();
    size = {1.0f, 1.0f, 1.0f};
}

void cNode_ScriptLink::create()
{
    Tovk::cGameWorld* world = mLevel ? mLevel->getWorld() : nullptr;
    // The world is tested before its mode is asked. Outside the editor no prism is made, though
    // the link itself still works.
    if (!mayCreate() || !world || !world->isEditorMode() || !mSource.get() || !mTarget.get() || mRenderNode)
        return;
    mRenderNode = new Tovk::cRenderNodeModel(world->getRenderWorld(), Tovk::cRenderPrimitives::prism());
    mRenderNode->setMaterial(Tovk::cRenderResMaterial("", 0));
    mRenderNode->getMaterial().setUniform("diffuseColor", 1.0f, 0.0f, 0.0f, 1.0f, true);
    updateTransform();
}

void cNode_ScriptLink::destroy()
{
    delete mRenderNode;
    mRenderNode = nullptr;
}

bool cNode_ScriptLink::hasRenderNode(Tovk::cRenderNode* node)
{
    return node && node == mRenderNode;
}

void cNode_ScriptLink::updateTransform()
{
    if (!mRenderNode)
        return;
    float m[16];
    Tovk::cRenderPrimitives::transformPrism(getSourcePos(), getTargetPos(), kLineThickness, m);
    mRenderNode->setTransformMatrix(m);
}

// One missing or detached end is enough, since a link needs both.
bool cNode_ScriptLink::empty() const
{
    const cNode* source = mSource.get();
    const cNode* target = mTarget.get();
    return !source || !target || !source->getLevel() || !target->getLevel();
}

void cNode_ScriptLink::replaceNode(cNode* old, cNode* replacement)
{
    // Both ends are tested, so a link from a node to itself moves as a whole.
    if (mSource.get() == old)
        mSource = replacement;
    if (mTarget.get() == old)
        mTarget = replacement;
}

void cNode_ScriptLink::swapNodes()
{
    cNode* source = mSource.get();
    mSource = mTarget.get();
    mTarget = source;
    // The event belongs to the old source's class and the action to the old target's, so neither
    // name fits after the swap. Parameter, delay and the one-shot flag are kept.
    mSourceEvent.clear();
    mTargetAction.clear();
}

Tovk::vec3 cNode_ScriptLink::getSourcePos() const
{
    return positionOf(mSource);
}

Tovk::vec3 cNode_ScriptLink::getTargetPos() const
{
    return positionOf(mTarget);
}
