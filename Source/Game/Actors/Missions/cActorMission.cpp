/*
 * Connects a mission placed in a level to the level's links and to the gameplay world. Links call
 * the registered actions: activate and deactivate go through setActive, which raises the Activated
 * event, while the two result actions pass the mission's id on to the world. Separately, the
 * object can own a ground mark, made in create and freed in destroy or the destructor. Changes of
 * position or height offset pass through updateGroundMarkTransform, which does nothing until the
 * mark exists.
 */
#include "Game/Actors/Missions/cActorMission.h"

#include "Core/object/cClassRegistration.h"
#include "Core/render/cRenderNode.h"
#include "Core/world/cGameWorld.h"
#include "Game/World/cGameWorldApocalypse.h"
#include "Game/World/cGameWorldHmap.h"

void cActorMission::registerClass()
{
    Tovk::cAttributes indicator;
    indicator.groupName = "Indicator";
    Tovk::cAttributes event;
    event.flags = Tovk::cAttributes::kActorScript | Tovk::cAttributes::kActorEvent;
    Tovk::cAttributes action;
    action.flags = Tovk::cAttributes::kActorScript | Tovk::cAttributes::kActorAction;
    Reflect::begin();
    Reflect::property("MissionId", &cActorMission::getMissionId, &cActorMission::setMissionId);
    Reflect::property("EventCounter", &cActorMission::getEventCounter, &cActorMission::setEventCounter);
    Reflect::property("Name", &cActorMission::getName, &cActorMission::setName);
    Reflect::property("Active", &cActorMission::getActive, &cActorMission::setActive);
    Reflect::property("FinishPositionIndicator", &cActorMission::getFinishPositionIndicator,
                      &cActorMission::setFinishPositionIndicator);
    Reflect::property("ShowIndicator", &cActorMission::getShowIndicator, &cActorMission::setShowIndicator,
                      false, indicator);
    Reflect::property("ShowIndicatorDistance", &cActorMission::getShowIndicatorDistance,
                      &cActorMission::setShowIndicatorDistance, false, indicator);
    Reflect::property("ShowGroundMark", &cActorMission::getShowGroundMark, &cActorMission::setShowGroundMark,
                      false, indicator);
    Reflect::property("GroundMarkHeightOffset", &cActorMission::getGroundMarkHeightOffset,
                      &cActorMission::setGroundMarkHeightOffset, false, indicator);
    Reflect::event<&cActorMission::mActivated>("Activated", event);
    Reflect::event<&cActorMission::mFinished>("Finished", event);
    Reflect::action("decCounter", &cActorMission::decCounter, action);
    Reflect::action("activate", &cActorMission::activate, action);
    Reflect::action("deactivate", &cActorMission::deactivate, action);
    Reflect::action("missionFailed", &cActorMission::missionFailed, action);
    Reflect::action("missionSuccess", &cActorMission::missionSuccess, action);
}

cActorMission::cActorMission()
{
    mRenderFileName = kEditorModel;
}

cActorMission::~cActorMission()
{
    // Covers a mission deleted without destroy; after destroy the pointer is null and this has no
    // effect.
    delete mGroundMarkNode;
}

void cActorMission::setActive(bool active)
{
    // mActive starts true, so activating a fresh mission raises nothing: it has to be switched off
    // first, by the Active property or by deactivate.
    if (active == mActive)
        return;
    // Stored before the event goes out, so a handler that reads the state sees the new value, and
    // one that activates the mission again stops at the test above.
    mActive = active;
    if (active)
        mActivated.raise(mWorld);
}

void cActorMission::setGroundMarkHeightOffset(float offset)
{
    mGroundMarkHeightOffset = offset;
    updateGroundMarkTransform();
}

void cActorMission::setPosition(const Tovk::vec3& position)
{
    // The mark is placed from mPosition, so the base must take the new position first.
    cActorVirtualObject::setPosition(position);
    updateGroundMarkTransform();
}

void cActorMission::create(Tovk::cGameWorld* world)
{
    cActorVirtualObject::create(world);
    // ShowGroundMark is read here and nowhere else in the class's logic; setting it later neither
    // adds nor removes a mark. The test for an existing node keeps a second create from leaking
    // the first one.
    if (world && mShowGroundMark && !mGroundMarkNode)
        mGroundMarkNode = new Tovk::cRenderNodeModel(world->getRenderWorld(), kGroundMarkModel, 0);
    updateGroundMarkTransform();
}

void cActorMission::destroy()
{
    cActorVirtualObject::destroy();
    delete mGroundMarkNode;
    // Nulled so that the destructor does not free it twice and a later create can make a new mark.
    mGroundMarkNode = nullptr;
}

bool cActorMission::hasRenderNode(Tovk::cRenderNode* node)
{
    // The null test matters: without it a null node would match a mission that has no mark.
    return (mGroundMarkNode && node == mGroundMarkNode) || cActorVirtualObject::hasRenderNode(node);
}

void cActorMission::updateGroundMarkTransform()
{
    if (!mGroundMarkNode)
        return;
    // The mission's own height is ignored. Over ground at 3.2 the default offset puts the mark at
    // 3.3; in the editor, or in a world without a height map, the ground counts as 0 and the mark
    // lies at 0.1.
    float ground = 0.0f;
    if (mWorld && !mWorld->isEditorMode())
        if (auto* hmap = dynamic_cast<cGameWorldHmap*>(mWorld))
            ground = hmap->getGroundHeight(mPosition.x, mPosition.z);
    mGroundMarkNode->setTransform(mPosition.x, ground + mGroundMarkHeightOffset, mPosition.z, 0.0f, 0.0f,
                                  0.0f, 1.0f, 1.0f, 1.0f);
}

void cActorMission::decCounter(int, const void*) {}

void cActorMission::activate(int, const void*)
{
    setActive(true);
}

void cActorMission::deactivate(int, const void*)
{
    setActive(false);
}

void cActorMission::missionFailed(int, const void*)
{
    // The result is reported whether or not the mission is active, with the id as it stands,
    // including the default of -1. In other worlds the cast gives null and the report is dropped.
    if (auto* game = dynamic_cast<cGameWorldApocalypse*>(mWorld))
        game->missionFailed(mMissionId);
}

void cActorMission::missionSuccess(int, const void*)
{
    if (auto* game = dynamic_cast<cGameWorldApocalypse*>(mWorld))
        game->missionSuccess(mMissionId);
}
