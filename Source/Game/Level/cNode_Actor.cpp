/*
 * Makes, configures and lets go of the world actor behind a level node. create() checks the
 * template and world, builds the actor by class name, and applies transform, uid, property texts
 * and script links before the world gets it. The node keeps only a weak reference, so each method
 * first asks whether the actor still lives. Property edits change the node's own list and reach an
 * actor only when one is next built. Links name their target by uid, so the target's actor needn't
 * exist when the source is wired.
 */
#include "Game/Level/cNode_Actor.h"

#include "Core/engine/cLogger.h"
#include "Core/object/cClassManager.h"
#include "Core/object/cPropertyActorAction.h"
#include "Core/object/cPropertyActorEvent.h"
#include "Core/object/cPropertyActorLink.h"
#include "Core/world/cActorMesh.h"
#include "Core/world/cGameWorld.h"
#include "Core/world/sActorLink.h"
#include "Game/Level/cLevel.h"
#include "Game/Level/cNodeTemplate.h"
#include "Game/Level/cNode_ScriptLink.h"

namespace
{
constexpr const char* kCategory = "Level";

/// The registered property of that name of the class an actor template names; null when either is
/// unknown.
Tovk::cProperty* templateClassProperty(const cNode& node, const std::string& name)
{
    // Works from the template's class rather than a living actor, so it also answers for a target
    // node that hasn't been created. The type check is what makes the downcast below valid.
    const cNodeTemplate* nodeTemplate = node.getTemplate();
    if (!nodeTemplate || nodeTemplate->getType() != eNodeTemplateType::Actor)
        return nullptr;
    const Tovk::cClassInfo* classInfo = Tovk::cClassManager::getClassInfo(
        static_cast<const cNodeTemplate_Actor*>(nodeTemplate)->mClassName.c_str());
    return classInfo ? classInfo->getProperty(name) : nullptr;
}
} // namespace

// A mesh actor reports its own box. Another actor gets a unit box around its position, and a node
// without an actor a unit box around the default vector.
void cNode_Actor::getWorldBB(Tovk::vec3& centre, Tovk::vec3& size)
{
    Tovk::cActor* actor = mActor.get();
    if (auto* mesh = Tovk::dyn_cast<Tovk::cActorMesh>(actor))
    {
        centre = mesh->getWorldBoundingBoxCenter();
        size = mesh->getWorldBoundingBoxSize();
        return;
    }
    centre = actor ? actor->getPosition() : Tovk::vec3();
    size = {1.0f, 1.0f, 1.0f};
}

void cNode_Actor::getLocalBB(Tovk::vec3& centre, Tovk::vec3& size)
{
    if (auto* mesh = Tovk::dyn_cast<Tovk::cActorMesh>(mActor.get()))
    {
        centre = mesh->getLocalBoundingBoxCenter();
        size = mesh->getLocalBoundingBoxSize();
        return;
    }
    centre = Tovk::vec3();
    size = {1.0f, 1.0f, 1.0f};
}

// With `addToWorld` false the actor is built and configured but given to no world. The node's weak
// reference doesn't own it, so the caller must take it over through getActor().
void cNode_Actor::create(bool addToWorld)
{
    if (!mayCreate())
        return;
    if (Tovk::cActor* living = mActor.get())
    {
        // Only reset() is called here: transform, properties and links are not applied again. To
        // rebuild the actor from edited values, call destroy() first.
        living->reset();
        return;
    }
    const cNodeTemplate* nodeTemplate = getTemplate();
    if (!nodeTemplate || nodeTemplate->getType() != eNodeTemplateType::Actor)
        return;
    const auto& actorTemplate = *static_cast<const cNodeTemplate_Actor*>(nodeTemplate);
    Tovk::cGameWorld* world = mLevel ? mLevel->getWorld() : nullptr;
    // An actor made for a world that is not there would belong to nobody.
    if (addToWorld && !world)
        return;
    Tovk::cActor* actor = makeActor(actorTemplate);
    if (!actor)
        return;
    actor->setPosition(mPosition);
    actor->setOrientation(mOrientation);
    actor->setScale(mScale);
    // This uid is what wireLinks() writes into the links of other nodes that target this one.
    actor->setUID(static_cast<int>(mUid));
    // The order matters: links are written after the property texts, so a text can't overwrite a
    // reference that a link has set, and the template's name below replaces any text given for the
    // same property.
    setProperties(*actor, actorTemplate);
    wireLinks(*actor);
    if (Tovk::cProperty* shadowCaster = actor->getProperty(kShadowCasterTemplate))
        shadowCaster->fromString(static_cast<Tovk::cObject*>(actor), actorTemplate.getFullName().c_str());
    mActor = actor;
    // Comes last, so the world receives a fully configured actor.
    if (addToWorld)
        world->addActor(actor);
}

// Returns an actor that nobody owns yet, or null after logging why there is none.
Tovk::cActor* cNode_Actor::makeActor(const cNodeTemplate_Actor& actorTemplate)
{
    const char* className = actorTemplate.mClassName.c_str();
    Tovk::cObject* object = Tovk::cClassManager::create(className);
    if (!object)
    {
        Tovk::cLogger::logInternal(Tovk::eLogSeverity::AssetError, kCategory,
                                   "cNode_Actor::create() unregistered class name: %s", className);
        return nullptr;
    }
    // Templates come from data: a class that is registered but is no actor must not be placed as one.
    auto* actor = Tovk::dyn_cast<Tovk::cActor>(object);
    if (!actor)
    {
        Tovk::cLogger::logInternal(Tovk::eLogSeverity::AssetError, kCategory,
                                   "cNode_Actor::create() class %s is no actor", className);
        // The world never sees this object, so it has to be freed here.
        delete object;
    }
    return actor;
}

// Template values go first and the node's own second, so the node wins: Health "100" in the
// template and "50" on the node are both parsed, and "50" stays. A name the class lacks is logged
// for the template but passed over silently for the node.
void cNode_Actor::setProperties(Tovk::cActor& actor, const cNodeTemplate_Actor& actorTemplate)
{
    auto* object = static_cast<Tovk::cObject*>(&actor);
    for (const cNode_Actor_Property& value : actorTemplate.mProperties)
    {
        if (Tovk::cProperty* property = actor.getProperty(value.name.c_str()))
            property->fromString(object, value.value.c_str());
        else
            Tovk::cLogger::logInternal(Tovk::eLogSeverity::AssetError, kCategory,
                                       "Invalid node property name:%s", value.name.c_str());
    }
    for (const cNode_Actor_Property& value : mProperties)
        if (Tovk::cProperty* property = actor.getProperty(value.name.c_str()))
            property->fromString(object, value.value.c_str());
}

// mLinks may hold links that touch the node at either end, so each is checked and only those
// starting here are wired; the target's node skips the same link. A bad entry is logged and the
// rest go on.
void cNode_Actor::wireLinks(Tovk::cActor& actor)
{
    auto* object = static_cast<Tovk::cObject*>(&actor);
    for (int index : mLinks)
    {
        cNode* node = mLevel ? mLevel->getNodeByIndex(index) : nullptr;
        if (!node || node->getType() != eNodeType::ScriptLink)
        {
            Tovk::cLogger::logInternal(Tovk::eLogSeverity::CodeError, kCategory,
                                       "Link ID, invalid type should be ScriptLink");
            continue;
        }
        const auto* link = static_cast<const cNode_ScriptLink*>(node);
        if (link->getSource() != this)
            continue;
        const cNode* target = link->getTarget();
        if (!target || target->getType() != eNodeType::Actor)
        {
            Tovk::cLogger::logInternal(Tovk::eLogSeverity::CodeError, kCategory,
                                       "link source/target invalid type should be Actor");
            continue;
        }
        // The event's name is looked up in the source's class, and the kind of property found
        // decides what is written: an event with a named action gets the full link with parameter,
        // delay and one-shot flag, a plain actor link just the target's uid. An unknown name gives
        // null, both casts fail and nothing is set.
        Tovk::cProperty* sourceProperty = templateClassProperty(*this, link->getSourceEvent());
        auto* event = dynamic_cast<Tovk::cPropertyActorEvent*>(sourceProperty);
        if (event && !link->getTargetAction().empty())
        {
            Tovk::sActorLink actorLink(static_cast<int>(target->getUid()));
            actorLink.action = dynamic_cast<Tovk::cPropertyActorAction*>(
                templateClassProperty(*target, link->getTargetAction()));
            actorLink.parameter = link->getParameter();
            actorLink.delay = link->getDelay();
            actorLink.once = link->isOneShot();
            event->set(object, &actorLink);
        }
        else if (auto* actorLink = dynamic_cast<Tovk::cPropertyActorLink*>(sourceProperty))
        {
            Tovk::cActorRef reference(static_cast<int>(target->getUid()));
            actorLink->set(object, &reference);
        }
    }
}

// The actor is taken out of its world, not deleted here. Clearing the reference lets the next
// create() build a new one instead of resetting the old.
void cNode_Actor::destroy()
{
    if (Tovk::cActor* actor = mActor.get())
        actor->removeFromWorld();
    mActor = nullptr;
}

bool cNode_Actor::hasRenderNode(Tovk::cRenderNode* node)
{
    Tovk::cActor* actor = mActor.get();
    return actor && actor->hasRenderNode(node);
}

// Without a living actor nothing is lost: create() applies the same three values when it builds
// one.
void cNode_Actor::updateTransform()
{
    if (Tovk::cActor* actor = mActor.get())
    {
        actor->setPosition(mPosition);
        actor->setOrientation(mOrientation);
        actor->setScale(mScale);
    }
}

// Keeps at most one entry for a name, which is why the lookup and removeProperty() can stop at the
// first match. A null value is stored as empty text.
void cNode_Actor::setProperty(const char* name, const char* value)
{
    if (!name)
        return;
    for (cNode_Actor_Property& property : mProperties)
        if (property.name == name)
        {
            property.value = value ? value : "";
            return;
        }
    mProperties.push_back({name, value ? value : ""});
}

// The result points into the stored entry, so setting or removing properties can invalidate it.
const char* cNode_Actor::getPropertyValue(const char* name, const char* defaultValue) const
{
    if (!name)
        return defaultValue;
    for (const cNode_Actor_Property& property : mProperties)
        if (property.name == name)
            return property.value.c_str();
    return defaultValue;
}

void cNode_Actor::removeProperty(const char* name)
{
    if (!name)
        return;
    for (auto it = mProperties.begin(); it != mProperties.end(); ++it)
        if (it->name == name)
        {
            mProperties.erase(it);
            return;
        }
}
