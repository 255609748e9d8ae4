/*
 * Shows a gate and reports the first drive through it to the running challenge. handleHit only
 * notes the entry in mPassedThisFrame; update picks it up and calls activateCP, which plays the
 * sound, hands the next checkpoint's uid to the mode and hides the gate. mVisible guards both
 * ends: a hidden checkpoint neither records a hit nor activates. mActivated then bars a second
 * pass, even if setVisible shows the gate again.
 */
#include "Game/Actors/Markers/cActorCheckPoint.h"

#include "Core/object/cClassRegistration.h"
#include "Core/object/dyn_cast.h"
#include "Core/render/cRenderNode.h"
#include "Core/world/cGameWorld.h"
#include "Game/Actors/Triggers/PlayerPresence.h"
#include "Game/Audio/cSoundMgr.h"
#include "Game/Modes/cComponentGameMode.h"
#include "Game/World/cGameWorldFreeRoam.h"

#include <cmath>

namespace
{
constexpr const char* kGateModel = "models/gameobjects/gate_hunt_cp.r3d";
constexpr const char* kDebugModel = "editor/models/trigger_cube.r3d";
constexpr float kEditorMarkerScale = 2.5f;

// Radians about x, y and z of a unit quaternion, as the render node's Euler form takes them.
void eulerOf(const Tovk::quat& q, float& rx, float& ry, float& rz)
{
    // Rounding can push the sine just past 1, where asin returns NaN, hence the clamp. A quarter
    // turn about y (w and y both 0.7071) gives rx 0, ry atan2(1, 0) = 1.5708 and rz 0.
    const float sinPitch = 2.0f * (q.w * q.x - q.y * q.z);
    rx = std::asin(std::fmax(-1.0f, std::fmin(1.0f, sinPitch)));
    ry = std::atan2(2.0f * (q.w * q.y + q.x * q.z), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
    rz = std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
}
} // namespace

void cActorCheckPoint::registerClass()
{
    Tovk::cAttributes link;
    link.flags = Tovk::cAttributes::kActorScript | Tovk::cAttributes::kActorLink;
    Reflect::begin();
    Reflect::property("PortalID", &cActorCheckPoint::getPortalID, &cActorCheckPoint::setPortalID);
    Reflect::property("CPTime", &cActorCheckPoint::getCPTime, &cActorCheckPoint::setCPTime);
    Reflect::link("NextWaypoint", &cActorCheckPoint::addNextWaypoint, link);
}

cActorCheckPoint::cActorCheckPoint()
{
    mScaleMod = Tovk::vec3(6.0f, 7.0f, 2.0f);
}

cActorCheckPoint::~cActorCheckPoint()
{
    delete mGateNode;
}

void cActorCheckPoint::create(Tovk::cGameWorld* world)
{
    cActorTrigger::create(world);
    if (world)
        mGateNode = new Tovk::cRenderNodeModel(world->getRenderWorld(), kGateModel, 0);
    // Must come after the gate node is made, or the node would miss the hiding. In editor mode
    // setVisible leaves the node's flag alone, so the gate stays as created.
    setVisible(false);
    createDebugRender();
    if (mGateNode)
        mGateNode->setTransform(mPosition.x, mPosition.y, mPosition.z, mOrientation.x, mOrientation.y,
                                mOrientation.z, mOrientation.w, 1.0f, 1.0f, 1.0f);
}

void cActorCheckPoint::createDebugRender()
{
    if (!mWorld || !mWorld->showsEditorModels())
        return;
    // A repeated call replaces the node instead of leaking the old one.
    delete mDebugRenderNode;
    mDebugRenderNode = new Tovk::cRenderNodeModel(mWorld->getRenderWorld(), kDebugModel, 0);
    mDebugRenderNode->setTransform(mPosition.x, mPosition.y, mPosition.z, mOrientation.x, mOrientation.y,
                                   mOrientation.z, mOrientation.w, mScale * mScaleMod.x, mScale * mScaleMod.y,
                                   mScale * mScaleMod.z);
}

void cActorCheckPoint::destroy()
{
    cActorTrigger::destroy();
    delete mGateNode;
    // The destructor deletes this pointer too, so it must not be left pointing at the freed node.
    mGateNode = nullptr;
}

bool cActorCheckPoint::hasRenderNode(Tovk::cRenderNode* node)
{
    // Without the null test, a null node would match a gate or editor node that does not exist.
    return node && (node == mEditorNode || node == mGateNode);
}

void cActorCheckPoint::setVisible(bool visible)
{
    mVisible = visible;
    if (mGateNode && !(mWorld && mWorld->isEditorMode()))
        mGateNode->setFlags(1, visible);
}

void cActorCheckPoint::handleHit(cCollisionInfo&, Tovk::cActor* other)
{
    // While hidden the checkpoint records no presence, so a vehicle parked in it passes once shown.
    if (!mActive || !mVisible || !other || mInsideThisFrame)
        return;
    if (!PlayerPresence::isVehicle(other))
        return;
    // Only the change from outside to inside counts, so a vehicle standing in the gate does not
    // pass again in each frame.
    if (!mInsideLastFrame)
        mPassedThisFrame = true;
    mInsideThisFrame = true;
}

void cActorCheckPoint::update(float dt)
{
    cActorTrigger::update(dt);
    if (mEditorNode && mWorld && mWorld->showsEditorModels())
    {
        float rx, ry, rz;
        eulerOf(mOrientation, rx, ry, rz);
        mEditorNode->setTransform(mPosition.x, mPosition.y, mPosition.z, rx, ry, rz, kEditorMarkerScale,
                                  kEditorMarkerScale, kEditorMarkerScale);
    }
    if (mGateNode)
        mGateNode->setTransform(mPosition.x, mPosition.y, mPosition.z, mOrientation.x, mOrientation.y,
                                mOrientation.z, mOrientation.w, 1.0f, 1.0f, 1.0f);
    if (mPassedThisFrame && !mActivated)
        activateCP();
    // Cleared even when activateCP turned the pass down, so an old entry cannot fire later.
    mPassedThisFrame = false;
}

Tovk::cActor* cActorCheckPoint::getNextWaypoint()
{
    return mNextWaypoint.get(mWorld);
}

void cActorCheckPoint::activateCP()
{
    auto* freeRoam = dynamic_cast<cGameWorldFreeRoam*>(mWorld);
    if (!freeRoam || mActivated || !mVisible)
        return;
    mActivated = true;
    if (cSoundMgr* sounds = cSoundMgr::mSingleton)
        sounds->playSound2D(static_cast<eSoundTypes::Enum>(kPassSound), 1.0f);
    // Without a running challenge the sound and the hiding still happen, and the checkpoint is
    // used up all the same.
    if (cComponentGameMode* mode = freeRoam->getRunningChallenge())
    {
        Tovk::cActor* next = getNextWaypoint();
        mode->setNextCP(Tovk::dyn_cast<cActorCheckPoint>(next) ? next->getUID() : -1);
    }
    setVisible(false);
}
