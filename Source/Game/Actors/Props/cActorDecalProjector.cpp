/*
 * Ties one lightmapper decal to the actor's model. create obtains the decal's id, update and
 * setRenderNodeTransform move the decal to the model, and destroy or the destructor gives it back.
 * An id of -1 means there is no decal and turns the moves off. The lightmapper may be absent, so
 * its singleton is tested at every use.
 */
#include "Game/Actors/Props/cActorDecalProjector.h"

#include "Core/object/cClassRegistration.h"
#include "Core/render/cRenderNode.h"
#include "Game/Lightmap/cLightmapper.h"
#include "Game/World/cGameWorldHmap.h"

namespace
{
// The model's world position and x axis.
void modelFrame(const Tovk::cRenderNodeModel& node, Tovk::vec3& position, Tovk::vec3& xAxis)
{
    const float* world = nullptr;
    // Without a world matrix both outputs keep the caller's values, which is why callers preset
    // xAxis.
    node.getTransformMatrices(nullptr, &world);
    if (!world)
        return;
    position = Tovk::vec3(world[12], world[13], world[14]);
    xAxis = Tovk::vec3(world[0], world[1], world[2]);
}
} // namespace

void cActorDecalProjector::registerClass()
{
    Tovk::cAttributes flagged;
    flagged.flags = Tovk::cAttributes::kActorBase;
    Reflect::begin();
    Reflect::property("DecalTemplate", &cActorDecalProjector::getDecalTemplate,
                      &cActorDecalProjector::setDecalTemplate, false, flagged);
}

cActorDecalProjector::cActorDecalProjector()
{
    setRenderModelFilename(kMarkerModel);
}

cActorDecalProjector::~cActorDecalProjector()
{
    // Covers an actor deleted without destroy; after destroy the id is -1 and nothing is released
    // twice.
    if (mDecalId >= 0)
        if (cLightmapper* lightmapper = cLightmapper::mSingleton)
            lightmapper->destroyDecal(mDecalId);
}

void cActorDecalProjector::create(Tovk::cGameWorld* world)
{
    Tovk::cActorMesh::create(world);
    if (mNode)
        mNode->setFlags(1, false);
    // The new id overwrites the old one, so a destroy has to come between two creates.
    if (cLightmapper* lightmapper = cLightmapper::mSingleton)
        mDecalId = lightmapper->createDecal(mDecalTemplate.c_str(), kWhite);
}

void cActorDecalProjector::destroy()
{
    Tovk::cActorMesh::destroy();
    if (mDecalId >= 0)
        if (cLightmapper* lightmapper = cLightmapper::mSingleton)
            lightmapper->destroyDecal(mDecalId);
    mDecalId = -1;
}

void cActorDecalProjector::update(float dt)
{
    Tovk::cActorMesh::update(dt);
    cLightmapper* lightmapper = cLightmapper::mSingleton;
    if (!mNode || mDecalId < 0 || !lightmapper)
        return;
    Tovk::vec3 position;
    Tovk::vec3 xAxis(1.0f, 0.0f, 0.0f);
    modelFrame(*mNode, position, xAxis);
    const auto* hmap = dynamic_cast<cGameWorldHmap*>(mWorld);
    // A world that is not a height map world has its ground taken as 0.
    position.y = hmap ? hmap->getGroundHeight(position.x, position.z) : 0.0f;
    lightmapper->updateDecal(mDecalId, position, xAxis, 1.0f);
}

void cActorDecalProjector::setRenderNodeTransform()
{
    // The base call comes first because modelFrame reads the node's matrix, not the actor's
    // position. The id test below also covers a call made before create has its decal.
    Tovk::cActorMesh::setRenderNodeTransform();
    cLightmapper* lightmapper = cLightmapper::mSingleton;
    if (!mNode || mDecalId < 0 || !lightmapper)
        return;
    Tovk::vec3 position;
    Tovk::vec3 xAxis(1.0f, 0.0f, 0.0f);
    modelFrame(*mNode, position, xAxis);
    lightmapper->updateDecal(mDecalId, position, xAxis, 1.0f);
}
