/*
 * Builds an actor from a node template and brings it into the free-roam world. A spawn checks the
 * template with actorTemplate, makes and places the actor with makeFromTemplate, and ends with
 * addSpawned; joinChallenge ties units with a portal id to a challenge. The portal id -1 stands
 * for a unit outside any challenge.
 */
#include "Game/Actors/Zombies/SpawnedUnits.h"

#include "Core/math/quat.h"
#include "Core/math/vec3.h"
#include "Core/object/cClassManager.h"
#include "Core/object/cProperty.h"
#include "Core/object/dyn_cast.h"
#include "Game/Actors/Zombies/cActorZombie.h"
#include "Game/Level/cNodeTemplate.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Game/World/cLevelResourceHelper.h"

namespace spawnedunits
{
// The type tag is checked before the static cast, which has no check of its own; a null template
// gives null.
const cNodeTemplate_Actor* actorTemplate(const cNodeTemplate* found)
{
    return found && found->getType() == eNodeTemplateType::Actor
               ? static_cast<const cNodeTemplate_Actor*>(found)
               : nullptr;
}

Tovk::cActor* newActorOf(const cNodeTemplate_Actor& nodeTemplate)
{
    Tovk::cObject* object = Tovk::cClassManager::create(nodeTemplate.mClassName.c_str());
    if (!object)
        return nullptr;
    auto* actor = Tovk::dyn_cast<Tovk::cActor>(object);
    if (!actor)
    {
        // Templates are data: a registered class that is no actor is not added as one.
        delete object;
        return nullptr;
    }
    return actor;
}

// The unit scale comes first so that a scale among the properties can replace it. Names the actor
// does not know are skipped.
void applyTemplateValues(Tovk::cActor& actor, const cNodeTemplate_Actor& nodeTemplate)
{
    actor.setScale(1.0f);
    for (const cNode_Actor_Property& value : nodeTemplate.mProperties)
        if (Tovk::cProperty* property = actor.getProperty(value.name.c_str()))
            property->fromString(static_cast<Tovk::cObject*>(&actor), value.value.c_str());
}

// Sets radius only on success. With a radius of 2, a point at height 10 puts the actor at 11.
Tovk::cActor* makeFromTemplate(const cNodeTemplate_Actor& nodeTemplate, const Tovk::vec3& point,
                               const Tovk::quat& orientation, float& radius)
{
    Tovk::cActor* actor = newActorOf(nodeTemplate);
    if (!actor)
        return nullptr;
    const cLevelResourceHelper* helper = cLevelResourceHelper::mSingleton;
    radius = helper ? helper->getTemplateRadius(nodeTemplate.getFullName().c_str())
                    : cLevelResourceHelper::kUnknownTemplateRadius;
    actor->setPosition(Tovk::vec3(point.x, point.y + 0.5f * radius, point.z));
    actor->setOrientation(orientation);
    applyTemplateValues(*actor, nodeTemplate);
    return actor;
}

void addSpawned(cGameWorldFreeRoam& world, Tovk::cActor* actor, int portalId, float radius)
{
    auto* zombie = Tovk::dyn_cast<cActorZombie>(actor);
    // A virtual zombie is not tuned for difficulty here; only actors added live are.
    if (world.isVirtualizationOn() && portalId == -1 && zombie && zombie->getVirtualizationEnabled())
    {
        world.addActorAsVirtual(actor, radius);
        return;
    }
    world.addActor(actor);
    world.tuneActorForDifficulty(actor);
}

void joinChallenge(cGameWorldFreeRoam& world, Tovk::cActor* actor, int portalId)
{
    if (portalId == -1)
        return;
    if (auto* zombie = Tovk::dyn_cast<cActorZombie>(actor))
    {
        // Switched off so that a challenge's zombie stays a live actor.
        zombie->setVirtualizationEnabled(false);
        zombie->setPortalID(portalId);
    }
    world.addGMNode(actor, false);
}
} // namespace spawnedunits
