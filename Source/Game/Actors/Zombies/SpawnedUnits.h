#pragma once
// The steps that every spawn of a unit from a node template shares: the spawners', the survival
// areas' and the boss mother's.

namespace Tovk
{
class cActor;
struct quat;
struct vec3;
} // namespace Tovk
class cGameWorldFreeRoam;
class cNodeTemplate;
class cNodeTemplate_Actor;

namespace spawnedunits
{
/// The template as an actor template, or null.
const cNodeTemplate_Actor* actorTemplate(const cNodeTemplate* found);
/// A new actor of the template's class, not yet placed; null when the class cannot be made or is no
/// actor.
Tovk::cActor* newActorOf(const cNodeTemplate_Actor& nodeTemplate);
/// The template's values on a new actor of its class, after it is placed: a unit scale and the
/// template's properties.
void applyTemplateValues(Tovk::cActor& actor, const cNodeTemplate_Actor& nodeTemplate);
/// A new actor of the template's class with the template's values, standing half its radius above
/// the point; null when the class cannot be made or is no actor.
Tovk::cActor* makeFromTemplate(const cNodeTemplate_Actor& nodeTemplate, const Tovk::vec3& point,
                               const Tovk::quat& orientation, float& radius);
/// The last step of every spawn: a virtual record for a free-map zombie while virtualization is on,
/// else a live actor tuned for the difficulty.
void addSpawned(cGameWorldFreeRoam& world, Tovk::cActor* actor, int portalId, float radius);
/// Hands a challenge's unit to the running challenge.
void joinChallenge(cGameWorldFreeRoam& world, Tovk::cActor* actor, int portalId);
} // namespace spawnedunits
