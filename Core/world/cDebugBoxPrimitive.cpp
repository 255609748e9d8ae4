/*
 * Shows a box by scaling a cube primitive's node to the requested size and colouring it through a
 * default material.
 */
#include "Core/world/cDebugBoxPrimitive.h"

#include "Core/render/cRenderNode.h"
#include "Core/render/cRenderResource.h"
#include "Core/render/cRenderWorld.h"

namespace Tovk
{

cDebugBoxPrimitive::cDebugBoxPrimitive(const vec3& size, cRenderWorld* world) : mSize(size)
{
    mNode = new cRenderNodeModel(world, cRenderPrimitives::cube());
    // The size serves as the scale: (2, 1, 3) stretches the cube twofold in x and threefold in z.
    mNode->setTransform(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, size.x, size.y, size.z);
    cRenderResMaterial material("", 0);
    material.loadDefault();
    material.setUniform(kColourUniform, kColour[0], kColour[1], kColour[2], kColour[3], true);
    mNode->setMaterial(material);
}

cDebugBoxPrimitive::~cDebugBoxPrimitive()
{
    delete mNode;
}

} // namespace Tovk
