#include "Core/world/cGameWorld.h"

#include "Core/engine/cLogger.h"
#include "Core/object/cClassManager.h"
#include "Core/object/dyn_cast.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/physics/cPhysicsMeshManager.h"
#include "Core/world/cActorMesh.h"
#include "Core/world/cActorMesh2.h"
#include "Core/world/cActorParticle.h"
#include "Core/world/cWorldEngineServices.h"
#include "Platform/Prefetch.h"

#include <algorithm>
#include <cmath>

namespace Tovk
{

namespace
{
constexpr const char* kLogCategory = "GameWorld";

void logRefused(const char* what)
{
    cLogger::logInternal(eLogSeverity::CodeError, kLogCategory, "Cannot %s: GameWorld already destroyed",
                         what);
}

/// A position of NaN or infinity spreads through physics, cameras and culling without a crash of
/// its own; the log names the actor each frame it stands there.
void reportNonFinitePosition(const cActor& actor)
{
    const vec3 position = actor.getPosition();
    if (std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z))
        return;
    cLogger::logInternal(eLogSeverity::CodeError, kLogCategory, "Actor %s stands at a non-finite position",
                         actor.getClassName());
}

/// Removes the first entry that holds the actor; the rest shift down. False when there is none.
bool eraseFirst(std::vector<shared_ptr<cActor>>& list, const cActor* actor)
{
    const auto found = std::find_if(list.begin(), list.end(),
                                    [actor](const shared_ptr<cActor>& entry) { return entry == actor; });
    if (found == list.end())
        return false;
    list.erase(found);
    return true;
}
} // namespace

void cGameWorld::registerClasses()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    // A world is never made by name: its record makes a plain object.
    mClassInfo = cClassManager::addClass(kClassName, cObject::kClassName, &cObject::newInstance);
    cActor::registerClass();
    cActorMesh::registerClass();
    cActorMesh2::registerClass();
    cActorParticle::registerClass();
}

cGameWorld::cGameWorld(bool continuousPhysics, bool softBodies, bool withPhysics)
{
    if (withPhysics)
    {
        mPhysicsWorld = new PhysicsWorld();
        mPhysicsWorld->init(vec3(0.0f, -9.81f, 0.0f), kSolverIterations, continuousPhysics, softBodies);
    }
    mRenderWorld = new cRenderWorld();
    // Without an engine there is no safe point in the frame: released actors then wait for the
    // world's own destroy(). Worlds report nothing but refused calls, so this is not logged.
    if (cEventQueue* afterTasks = cWorldEngineServices::getAfterTasksQueue())
        afterTasks->schedule(this, &cGameWorld::purgeActorsSchedule, 0.0f, false);
}

cGameWorld::~cGameWorld()
{
    if (!mDestroyed)
        destroy();
    // The cache keeps every shape that a live body of another world still collides with.
    if (mPhysicsWorld)
        if (cPhysicsMeshManager* cache = cPhysicsMeshManager::mSingleton)
            cache->flush();
}

bool cGameWorld::destroy()
{
    purgeActors();
    destroyLiveActors();
    mActors.clear();
    ++mActorListChanges;
    purgeActors();
    mDestroyed = true;
    return true;
}

void cGameWorld::destroyLiveActors()
{
    // By index: a destroy step may add or release actors.
    for (std::size_t i = 0; i < mActors.size(); ++i)
    {
        const shared_ptr<cActor> actor = mActors[i];
        if (!actor || actor->getWorldState() != eActorWorldState::InWorld)
            continue;
        actor->destroy();
        // An actor that someone else still holds must not keep pointing at a world that ends.
        actor->setWorldState(eActorWorldState::Purged);
        actor->setWorld(nullptr);
    }
}

const std::vector<cActorMesh*>& cGameWorld::getActorsWithMass()
{
    if (mActorsWithMassUpdate == mUpdates && mActorsWithMassChanges == mActorListChanges)
        return mActorsWithMass;
    mActorsWithMassUpdate = mUpdates;
    mActorsWithMassChanges = mActorListChanges;
    mActorsWithMass.clear();
    for (const shared_ptr<cActor>& actor : mActors)
    {
        cActorMesh* mesh = dyn_cast<cActorMesh>(actor.get());
        if (mesh && mesh->getBone() && mesh->getBone()->getMass() > 0.0f)
            mActorsWithMass.push_back(mesh);
    }
    return mActorsWithMass;
}

cActor* cGameWorld::getActorByUID(int uid)
{
    for (const shared_ptr<cActor>& actor : mActors)
        if (actor && actor->getUID() == uid)
            return actor.get();
    return nullptr;
}

void cGameWorld::addActor(cActor* actor)
{
    if (mDestroyed)
    {
        logRefused("add actor");
        return;
    }
    if (!actor)
        return;
    mActors.push_back(actor);
    ++mActorListChanges;
    actor->create(this);
    actor->setWorldState(eActorWorldState::InWorld);
}

void cGameWorld::releaseActor(cActor* actor)
{
    if (!actor || actor->getWorldState() == eActorWorldState::Released)
        return;
    actor->setWorldState(eActorWorldState::Released);
    mReleasedActors.push_back(actor);
}

void cGameWorld::reviveActor(cActor* actor)
{
    if (mDestroyed)
    {
        logRefused("revive actor");
        return;
    }
    if (actor && eraseFirst(mReleasedActors, actor))
        actor->setWorldState(eActorWorldState::InWorld);
}

void cGameWorld::purgeActors()
{
    // By index: a destroy step may release further actors, which this same purge takes.
    for (std::size_t i = 0; i < mReleasedActors.size(); ++i)
    {
        const shared_ptr<cActor> actor = mReleasedActors[i];
        actor->destroy();
        actor->setWorldState(eActorWorldState::Purged);
        actor->setWorld(nullptr);
        if (eraseFirst(mActors, actor.get()))
            ++mActorListChanges;
    }
    mReleasedActors.clear();
}

void cGameWorld::purgeActorsSchedule(float)
{
    purgeActors();
}

void cGameWorld::update(float dt)
{
    if (mDestroyed)
    {
        logRefused("update");
        return;
    }
    ++mUpdates;
    const float frame = std::min(dt, kMaxFrameTime);
    mLastDeltaTime = frame;
    mPhysicsAccumulator += frame;
    const bool background = cWorldEngineServices::runsTasks();
    if (mPhysicsWorld && !background)
        physicsTask(0);
    // By index: an update may add actors, which are then updated in this frame too.
    const float actorTime = frame * mPhysicsTimeScale;
    for (std::size_t i = 0; i < mActors.size(); ++i)
    {
        prefetchActorsAhead(i);
        const shared_ptr<cActor> actor = mActors[i];
        if (actor)
        {
            actor->update(actorTime);
            reportNonFinitePosition(*actor);
        }
    }
    mEventQueue.process(frame);
    if (mPhysicsWorld && background)
        cWorldEngineServices::registerTask(eGameEngineTask::Background, this,
                                           cWorldEngineServices::tTask(this, &cGameWorld::physicsTask));
}

void cGameWorld::prefetchActorsAhead(std::size_t i) const
{
    // A crowd's update walks down a chain per actor (the actor, its node's wrapper, the scene's node, the
    // model's sub-nodes), each link elsewhere on the heap and cold by the time the world updates, as the
    // frame drawn in between has filled the caches. Each stage asks for the link that the stage before
    // brought in, so the fetches overlap with the updates in between instead of waiting in a row.
    const std::size_t count = mActors.size();
    const auto meshAhead = [&](std::size_t ahead) -> const cActorMesh*
    { return i + ahead < count ? dyn_cast<const cActorMesh>(mActors[i + ahead].get()) : nullptr; };
    if (i + kPrefetchActorAhead < count)
        if (const cActor* actor = mActors[i + kPrefetchActorAhead].get())
            platform::prefetchBytes(actor, kPrefetchActorBytes);
    if (const cActorMesh* mesh = meshAhead(kPrefetchNodeWrapperAhead))
        mesh->prefetchNodeWrapper();
    if (const cActorMesh* mesh = meshAhead(kPrefetchSceneNodeAhead))
        mesh->prefetchSceneNode();
    if (const cActorMesh* mesh = meshAhead(kPrefetchSubNodesAhead))
        mesh->prefetchSubNodes();
}

void cGameWorld::physicsUpdate(float)
{
    if (mDestroyed)
        logRefused("do physicsUpdate");
}

} // namespace Tovk
