/*
 * Looks actors up lazily; each id change drops the cached actor, so get never returns one found
 * under an earlier id.
 */
#include "Core/world/cActorRef.h"

#include "Core/world/cActor.h"
#include "Core/world/cGameWorld.h"

namespace Tovk
{

cActorRef& cActorRef::operator=(const cActorRef& other)
{
    setUID(other.mUID);
    return *this;
}

void cActorRef::setUID(int uid)
{
    mUID = uid;
    mActor.reset();
}

cActor* cActorRef::get(cGameWorld* world)
{
    if (cActor* cached = mActor.get())
        return cached;
    if (!world || mUID < 0)
        return nullptr;
    // A failed lookup caches null, so the next call searches again.
    mActor = world->getActorByUID(mUID);
    return mActor.get();
}

} // namespace Tovk
