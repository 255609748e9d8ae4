#pragma once

#include "Core/object/weak_ptr.h"

namespace Tovk
{

class cActor;
class cGameWorld;

/// A reference to an actor by unique id, as level links and actor-link properties hold it. The
/// actor is looked up in a world on first use and kept weakly; a dead one is looked up again.
/// Copies take the id alone, so each copy resolves on its own.
class cActorRef
{
public:
    static constexpr int kNone = -1; ///< Any negative id refers to nothing.

    cActorRef() = default;
    explicit cActorRef(int uid) : mUID(uid) {}
    cActorRef(const cActorRef& other) : mUID(other.mUID) {}
    cActorRef& operator=(const cActorRef& other);

    /// The cached actor while it lives; otherwise the world's actor of this id, cached; null when
    /// there is none, the world is null or the id is negative.
    cActor* get(cGameWorld* world);

    int getUID() const { return mUID; }
    void setUID(int uid);

private:
    int mUID = kNone;
    weak_ptr<cActor> mActor;
};

} // namespace Tovk
