/*
 * Registers the basic actor properties for reflection and lets an actor ask its world to release
 * it.
 */
#include "Core/world/cActor.h"

#include "Core/object/cClassRegistration.h"
#include "Core/world/cGameWorld.h"

namespace Tovk
{

void cActor::registerClass()
{
    // One attribute set is shared by all four properties, marking each with kActorBase.
    cAttributes base;
    base.flags = cAttributes::kActorBase;
    Reflect::begin();
    Reflect::property("UID", &cActor::getUID, &cActor::setUID, false, base);
    Reflect::property("Position", &cActor::getPosition, &cActor::setPosition, false, base);
    Reflect::property("Orientation", &cActor::getOrientation, &cActor::setOrientation, false, base);
    Reflect::property("Scale", &cActor::getScale, &cActor::setScale, false, base);
}

void cActor::removeFromWorld()
{
    // mWorld is not cleared here, so the actor still knows its world until the purge.
    if (mWorld)
        mWorld->releaseActor(this);
}

} // namespace Tovk
