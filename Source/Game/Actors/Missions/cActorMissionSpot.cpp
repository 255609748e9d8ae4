/*
 * Offers a mission at a place on the map through a beacon and a small HUD panel. The activate
 * action builds the panel, and its button calls back into onButtonPressed, which closes it and
 * asks the free-roam world for a mission. If the world grants one, mEnabled goes false, which
 * removes the beacon and blocks further panels. The spot owns the beacon nodes but merely watches
 * the panel, which belongs to the HUD. Delayed closing is counted down in update.
 */
#include "Game/Actors/Missions/cActorMissionSpot.h"

#include "Core/gui/text/cLocalizedString.h"
#include "Core/gui/widgets/cDockLayout.h"
#include "Core/gui/widgets/cSprite9Patch.h"
#include "Core/object/cClassRegistration.h"
#include "Core/render/cRenderNode.h"
#include "Core/render/cRenderWorld.h"
#include "Core/world/cGameWorld.h"
#include "Game/Gui/cButtonNormal.h"
#include "Game/World/cGameWorldFreeRoam.h"

using namespace Tovk;

namespace
{
constexpr const char* kDialogImage = "images/dialog_box.png";
constexpr float kPanelOpacity = 0.7f;
constexpr float kBeamColour[4] = {1.0f, 0.74f, 0.0f, 0.0f};

cGameWorldFreeRoam* freeRoam(cGameWorld* world)
{
    // Null for a null world or one of another kind, so callers must test the result.
    return dynamic_cast<cGameWorldFreeRoam*>(world);
}
} // namespace

void cActorMissionSpot::registerClass()
{
    cAttributes action;
    action.flags = cAttributes::kActorScript | cAttributes::kActorAction;
    Reflect::begin();
    Reflect::action("activate", &cActorMissionSpot::activate, action);
    Reflect::action("deactivate", &cActorMissionSpot::deactivate, action);
}

cActorMissionSpot::cActorMissionSpot() = default;

cActorMissionSpot::~cActorMissionSpot()
{
    deleteBeacon();
}

void cActorMissionSpot::create(cGameWorld* world)
{
    cActorMesh::create(world);
    // A spot whose mission was taken gets no new beacon if it is created again.
    if (!world || !mEnabled)
        return;
    mMarkerNode = new cRenderNodeModel(world->getRenderWorld(), kMarkerModel, 0);
    // The same marker spins over every mission spot, so the copies in view share their draws.
    mMarkerNode->setDynamicBatching(true);
    mBeamNode = new cRenderNodeModel(world->getRenderWorld(), cRenderPrimitives::prism());
    mBeamMaterial = cRenderResMaterial("", 0);
    mBeamMaterial.loadDefault();
    mBeamMaterial.setUniform("diffuseColor", kBeamColour[0], kBeamColour[1], kBeamColour[2], kBeamColour[3],
                             true);
    mBeamNode->setMaterial(mBeamMaterial);
}

void cActorMissionSpot::destroy()
{
    deleteBeacon();
    removePanel();
    cActorMesh::destroy();
}

void cActorMissionSpot::deleteBeacon()
{
    delete mMarkerNode;
    // Nulled because update and hasRenderNode test these pointers, and because destroy, the
    // destructor and a taken mission can all come through here.
    mMarkerNode = nullptr;
    delete mBeamNode;
    mBeamNode = nullptr;
}

bool cActorMissionSpot::hasRenderNode(cRenderNode* node)
{
    return node && (node == mMarkerNode || node == mBeamNode || cActorMesh::hasRenderNode(node));
}

void cActorMissionSpot::update(float dt)
{
    cActorMesh::update(dt);
    if (mBeamNode)
    {
        float m[16];
        // The beam runs from the spot up to the marker: at height 5 it ends at 25. It is laid anew
        // on each update, so it follows a spot that moves.
        cRenderPrimitives::transformPrism(mPosition, {mPosition.x, mPosition.y + kMarkerHeight, mPosition.z},
                                          kBeamWidth, m);
        mBeamNode->setTransformMatrix(m);
    }
    // At 1.5 rad/s a full turn takes about 4.2 s.
    mMarkerAngle += kSpinRate * dt;
    if (mMarkerNode)
        mMarkerNode->setTransform(mPosition.x, mPosition.y + kMarkerHeight, mPosition.z, 0.0f, mMarkerAngle,
                                  0.0f, kMarkerScale, kMarkerScale, kMarkerScale);
    // The HUD may have dropped the panel already, in which case the weak pointer is null. A timer
    // of 0 means no closing is due, so it must not count as expired.
    if (mPanel.get() && mPanelCloseTimer > 0.0f)
    {
        mPanelCloseTimer -= dt;
        if (mPanelCloseTimer <= 0.0f)
            removePanel();
    }
}

void cActorMissionSpot::activate(int, const void*)
{
    cGameWorldFreeRoam* world = freeRoam(mWorld);
    // One panel at a time, and none while a challenge is running.
    if (!mEnabled || mPanel.get() || !world || world->getRunningChallenge())
        return;
    cDockLayout* layer = world->getHudDock();
    if (!layer)
        return;
    // deactivate sets the timer even when no panel is open; left at 0.1, it would close the new
    // panel almost at once.
    mPanelCloseTimer = 0.0f;
    auto* panel = new cWidget();
    layer->addChild(panel, kPanelZ, kTagPanel);
    mPanel = panel;

    // Positions count from the edge of the safe area: an inset of 40 puts the box and the button
    // at x = 190.
    const float left = layer->mSafeAreaMin.x;
    auto* box = new cSprite9Patch(kDialogImage, {300.0f, 500.0f});
    box->setPosition({left + 150.0f, 400.0f});
    box->setOpacity(kPanelOpacity);
    panel->addChild(box, 0);

    auto* button = new cButtonNormal(cLocalizedString("GET MISSION"));
    button->setPosition({left + 150.0f, 300.0f});
    button->mOnPressed.addHandler(this, &cActorMissionSpot::onButtonPressed);
    panel->addChild(button, 1, kTagButton);
}

void cActorMissionSpot::deactivate(int, const void*)
{
    // Nothing closes here: update does it once the time has run out, and another call before that
    // starts the 0.1 s again.
    mPanelCloseTimer = kCloseSeconds;
}

void cActorMissionSpot::onButtonPressed(cButton*)
{
    cGameWorldFreeRoam* world = freeRoam(mWorld);
    if (!world)
        return;
    // The panel goes first: a second press of the same tap must not take a second mission.
    if (!mPanel.get())
        return;
    removePanel();
    // When the world gives no mission the spot stays enabled, and a link can open the panel again.
    if (world->missionSpot(this))
    {
        mEnabled = false;
        deleteBeacon();
        setVisible(false);
    }
}

void cActorMissionSpot::removePanel()
{
    if (cWidget* panel = mPanel.get())
        panel->removeFromParent();
    // Reset even if the panel was already gone, so calling this without a panel is harmless.
    mPanel = nullptr;
    mPanelCloseTimer = 0.0f;
}
