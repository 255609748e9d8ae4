/*
 * Makes detached nodes from templates and keeps the values all nodes share. A node from create has
 * no level yet; setLevel attaches it and draws a uid from the level if it has none.
 */
#include "Game/Level/cNode.h"

#include "Core/engine/cLogger.h"
#include "Game/Level/cLevel.h"
#include "Game/Level/cNodeTemplate.h"
#include "Game/Level/cNode_Actor.h"
#include "Game/Level/cNode_Mesh.h"

cNode* cNode::create(unsigned templateId, unsigned uid)
{
    const cNodeTemplate* nodeTemplate = cNodeTemplate::get(templateId);
    if (!nodeTemplate)
    {
        Tovk::cLogger::logInternal(Tovk::eLogSeverity::AssetError, "Level", "addNode invalid templateID");
        return nullptr;
    }
    cNode* node = nullptr;
    switch (nodeTemplate->getType())
    {
    case eNodeTemplateType::Actor:
        node = new cNode_Actor(templateId);
        // New actors start at their template's scale; mesh nodes keep the default of 1.
        node->mScale = static_cast<const cNodeTemplate_Actor*>(nodeTemplate)->mScale;
        break;
    case eNodeTemplateType::Mesh:
        node = new cNode_Mesh(templateId);
        break;
    // A prefab stands for several nodes, so no single node can be returned; unlike an unknown id
    // this is not logged.
    case eNodeTemplateType::Prefab:
        return nullptr;
    }
    if (node && uid != 0)
        node->mUid = uid;
    return node;
}

// Leaves both arguments as they were, so a caller must set them beforehand.
void cNode::getWorldBB(Tovk::vec3&, Tovk::vec3&) {}

void cNode::getLocalBB(Tovk::vec3&, Tovk::vec3&) {}

void cNode::setPosition(const Tovk::vec3& position, bool update)
{
    mPosition = position;
    if (update)
        updateTransform();
}

void cNode::setOrientation(const Tovk::quat& orientation, bool update)
{
    mOrientation = orientation;
    if (update)
        updateTransform();
}

void cNode::setScale(float scale, bool update)
{
    mScale = scale;
    if (update)
        updateTransform();
}

void cNode::setLevel(cLevel* level)
{
    mLevel = level;
    // A uid from create or setUid is kept, also when the node is attached again.
    if (level && mUid == 0)
        mUid = level->takeNextNodeUid();
}

cNodeTemplate* cNode::getTemplate() const
{
    if (mTemplateId == kNoTemplate)
        return nullptr;
    return cNodeTemplate::get(mTemplateId);
}
