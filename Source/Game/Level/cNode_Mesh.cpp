/*
 * Shows a mesh template's model as a render node owned by the level node. create() makes it once
 * from the template's file, updateTransform() copies position, orientation and scale to it, and
 * destroy() frees it so that create() can run again. Until it exists, the boxes and the transform
 * update do nothing.
 */
#include "Game/Level/cNode_Mesh.h"

#include "Core/render/cRenderNode.h"
#include "Core/render/cRenderResource.h"
#include "Core/world/cGameWorld.h"
#include "Game/Level/NodeBounds.h"
#include "Game/Level/cLevel.h"
#include "Game/Level/cNodeTemplate.h"

cNode_Mesh::~cNode_Mesh()
{
    destroy();
}

void cNode_Mesh::getWorldBB(Tovk::vec3& centre, Tovk::vec3& size)
{
    if (mRenderNode)
        renderNodeBox(*mRenderNode, true, centre, size);
}

void cNode_Mesh::getLocalBB(Tovk::vec3& centre, Tovk::vec3& size)
{
    if (mRenderNode)
        renderNodeBox(*mRenderNode, false, centre, size);
}

void cNode_Mesh::create()
{
    // An existing render node is kept; making another would lose the pointer to the first.
    if (!mayCreate() || mRenderNode)
        return;
    const cNodeTemplate* nodeTemplate = getTemplate();
    if (!nodeTemplate || nodeTemplate->getType() != eNodeTemplateType::Mesh)
        return;
    const std::string& file = static_cast<const cNodeTemplate_Mesh*>(nodeTemplate)->mRenderModelFilename;
    // A mesh template without a file name is valid but draws nothing.
    if (file.empty())
        return;
    Tovk::cGameWorld* world = mLevel ? mLevel->getWorld() : nullptr;
    Tovk::cRenderResModel model(file.c_str(), 0);
    model.loadWithGeometry();
    mRenderNode = new Tovk::cRenderNodeModel(world ? world->getRenderWorld() : nullptr, model);
    // The new render node has no placement until this call.
    updateTransform();
}

void cNode_Mesh::destroy()
{
    delete mRenderNode;
    mRenderNode = nullptr;
}

bool cNode_Mesh::hasRenderNode(Tovk::cRenderNode* node)
{
    // The null test keeps a null query from matching a node that hasn't been created.
    return node && node == mRenderNode;
}

void cNode_Mesh::updateTransform()
{
    if (mRenderNode)
        mRenderNode->setTransform(mPosition.x, mPosition.y, mPosition.z, mOrientation.x, mOrientation.y,
                                  mOrientation.z, mOrientation.w, mScale, mScale, mScale);
}
