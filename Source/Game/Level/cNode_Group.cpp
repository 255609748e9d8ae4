/*
 * Treats a set of level nodes as one node with a common box, position and marker model. Members
 * are held weakly and may die or leave their level; the box and empty() then pass over them. The
 * position is derived from the box by refreshPosition(), which the constructor calls once. After
 * later changes it has to be called again, followed by updateTransform() to move the marker.
 */
#include "Game/Level/cNode_Group.h"

#include "Core/render/cRenderNode.h"
#include "Core/render/cRenderResource.h"
#include "Core/world/cGameWorld.h"
#include "Game/Level/NodeBounds.h"
#include "Game/Level/cLevel.h"

#include <algorithm>

cNode_Group::cNode_Group(cLevel* level, const std::vector<cNode*>& members) : cNode(kNoTemplate)
{
    mLevel = level;
    for (cNode* member : members)
        mMembers.emplace_back(member);
    refreshPosition();
}

cNode_Group::~cNode_Group()
{
    destroy();
}

void cNode_Group::getWorldBB(Tovk::vec3& centre, Tovk::vec3& size)
{
    bool any = false;
    Tovk::vec3 min;
    Tovk::vec3 max;
    for (const Tovk::weak_ptr<cNode>& reference : mMembers)
    {
        cNode* member = reference.get();
        if (!member || !member->getLevel())
            continue;
        // Preset because a mesh node without a render node leaves both outputs untouched; it then
        // counts at its position.
        Tovk::vec3 memberCentre = member->getPosition();
        Tovk::vec3 memberSize;
        member->getWorldBB(memberCentre, memberSize);
        const Tovk::vec3 low = memberCentre - memberSize * 0.5f;
        const Tovk::vec3 high = memberCentre + memberSize * 0.5f;
        // The first box seeds the limits; otherwise the default vectors would count as a member.
        // In x, centre 0 with size 2 and centre 5 with size 4 give -1 to 1 and 3 to 7, so min is
        // -1 and max 7.
        if (!any)
        {
            min = low;
            max = high;
            any = true;
            continue;
        }
        min = {std::min(min.x, low.x), std::min(min.y, low.y), std::min(min.z, low.z)};
        max = {std::max(max.x, high.x), std::max(max.y, high.y), std::max(max.z, high.z)};
    }
    if (!any)
    {
        centre = mPosition;
        size = Tovk::vec3();
        return;
    }
    boxCentreAndSize(min, max, centre, size);
}

void cNode_Group::getLocalBB(Tovk::vec3& centre, Tovk::vec3& size)
{
    getWorldBB(centre, size);
    centre = Tovk::vec3();
}

void cNode_Group::refreshPosition()
{
    Tovk::vec3 centre;
    Tovk::vec3 size;
    getWorldBB(centre, size);
    // Half the height lifts y to the top of the box: centre 2 and height 4 give 4.
    mPosition = {centre.x, centre.y + size.y * 0.5f, centre.z};
}

void cNode_Group::create()
{
    // Tests the member list itself, so references to dead members still count here, unlike in
    // empty().
    if (!mayCreate() || mMembers.empty() || mRenderNode)
        return;
    Tovk::cGameWorld* world = mLevel ? mLevel->getWorld() : nullptr;
    Tovk::cRenderResModel model(kMarkerModel, 0);
    model.loadWithGeometry();
    mRenderNode = new Tovk::cRenderNodeModel(world ? world->getRenderWorld() : nullptr, model);
    updateTransform();
}

void cNode_Group::destroy()
{
    delete mRenderNode;
    mRenderNode = nullptr;
}

bool cNode_Group::hasRenderNode(Tovk::cRenderNode* node)
{
    return node && node == mRenderNode;
}

void cNode_Group::updateTransform()
{
    // The marker ignores the group's rotation and scale: identity quaternion, scale 1.
    if (mRenderNode)
        mRenderNode->setTransform(mPosition.x, mPosition.y, mPosition.z, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f,
                                  1.0f);
}

// Dead members keep their slot, so indices don't shift.
cNode* cNode_Group::getNode(int index) const
{
    if (index < 0 || index >= static_cast<int>(mMembers.size()))
        return nullptr;
    return mMembers[static_cast<size_t>(index)].get();
}

bool cNode_Group::empty() const
{
    for (const Tovk::weak_ptr<cNode>& reference : mMembers)
        if (cNode* member = reference.get(); member && member->getLevel())
            return false;
    return true;
}

void cNode_Group::replaceNode(cNode* old, cNode* replacement)
{
    for (Tovk::weak_ptr<cNode>& reference : mMembers)
        if (reference.get() == old)
        {
            reference = replacement;
            return;
        }
}
