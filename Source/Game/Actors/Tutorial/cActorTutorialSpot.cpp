/*
 * Keeps a turning marker above the actor's position and opens or closes a HUD panel on level
 * actions. activate() builds the panel, deactivate() only starts a countdown, and update() closes
 * the panel when that runs out. The marker node is owned and deleted here, whereas the panel
 * belongs to the HUD tree and is held weakly, so it has to be taken out of the tree explicitly.
 */
#include "Game/Actors/Tutorial/cActorTutorialSpot.h"

#include "Core/gui/text/cLocalizedString.h"
#include "Core/gui/widgets/cDockLayout.h"
#include "Core/gui/widgets/cMultiLabel.h"
#include "Core/gui/widgets/cSprite.h"
#include "Core/gui/widgets/cSprite9Patch.h"
#include "Core/object/cClassRegistration.h"
#include "Core/render/cRenderNode.h"
#include "Core/render/cRenderResource.h"
#include "Core/world/cGameWorld.h"
#include "Game/World/cGameWorldFreeRoam.h"

#include <climits>
#include <cstdio>

using namespace Tovk;

void cActorTutorialSpot::registerClass()
{
    cAttributes action;
    action.flags = cAttributes::kActorScript | cAttributes::kActorAction;
    Reflect::begin();
    Reflect::property("Text", &cActorTutorialSpot::getText, &cActorTutorialSpot::setText);
    Reflect::property("Icon", &cActorTutorialSpot::getIcon, &cActorTutorialSpot::setIcon);
    Reflect::action("activate", &cActorTutorialSpot::activate, action);
    Reflect::action("deactivate", &cActorTutorialSpot::deactivate, action);
}

cActorTutorialSpot::cActorTutorialSpot() = default;

cActorTutorialSpot::~cActorTutorialSpot()
{
    // The HUD can outlive this actor, so the panel is removed here too. After destroy() both steps
    // find null and do nothing.
    closePanel();
    delete mMarkerNode;
}

void cActorTutorialSpot::create(cGameWorld* world)
{
    cActorMesh::create(world);
    if (!world)
        return;
    // A repeated create() would otherwise leak the earlier marker.
    delete mMarkerNode;
    cRenderResModel marker(kMarkerModel, 0);
    marker.loadWithGeometry();
    mMarkerNode = new cRenderNodeModel(world->getRenderWorld(), marker);
}

void cActorTutorialSpot::destroy()
{
    closePanel();
    delete mMarkerNode;
    mMarkerNode = nullptr;
    cActorMesh::destroy();
}

bool cActorTutorialSpot::hasRenderNode(cRenderNode* node)
{
    // Null is ruled out first, because it would match mMarkerNode while no marker exists.
    return node && (node == mMarkerNode || cActorMesh::hasRenderNode(node));
}

void cActorTutorialSpot::update(float dt)
{
    cActorMesh::update(dt);
    // At 1.5 rad per second a full turn takes about 4.2 s, whatever the frame rate.
    mSpin += kSpinRate * dt;
    if (mMarkerNode)
        mMarkerNode->setTransform(mPosition.x, mPosition.y + kMarkerHeight, mPosition.z, 0.0f, mSpin, 0.0f,
                                  kMarkerScale, kMarkerScale, kMarkerScale);
    if (mPanel.get() && mCloseTimer > 0.0f)
    {
        mCloseTimer -= dt;
        if (mCloseTimer <= 0.0f)
            closePanel();
    }
}

void cActorTutorialSpot::activate(int, const void*)
{
    auto* world = dynamic_cast<cGameWorldFreeRoam*>(mWorld);
    if (mPanel.get() || !world || world->getRunningChallenge() || !world->getHudDock())
        return;
    // A deactivate() without an open panel leaves the countdown set, since update() runs it only
    // while a panel exists. Without this reset the new panel would close after a tenth of a
    // second.
    mCloseTimer = 0.0f;
    auto* panel = new cWidget();
    // INT_MAX gives the panel the highest possible order in the HUD layer. Box, icon and label
    // hang below it, so removing this one widget removes them all.
    world->getHudDock()->addChild(panel, INT_MAX, kTagPanel);
    mPanel = panel;

    auto* box = new cSprite9Patch(kDialogImage, {600.0f, 250.0f});
    box->setOpacity(0.7f);
    box->setActive(true);
    box->setPosition({750.0f, 130.0f});
    panel->addChild(box, 0);

    auto* icon = new cSprite(mIcon.c_str());
    icon->setPosition({75.0f, 168.0f});
    box->addChild(icon, 1);

    char text[4096];
    // Text beyond 4095 bytes is cut off, and percent signs are copied literally.
    std::snprintf(text, sizeof(text), "%s", mText.c_str());
    auto* label = new cMultiLabel(cLocalizedString(text), 424.0f, static_cast<const char*>(nullptr));
    label->setAnchorPoint({0.0f, 1.0f});
    label->setPosition({160.0f, 230.0f});
    box->addChild(label, 2);
}

void cActorTutorialSpot::deactivate(int, const void*)
{
    // The panel stays until update() has counted this down. Each further call starts the delay
    // afresh.
    mCloseTimer = kCloseDelay;
}

void cActorTutorialSpot::closePanel()
{
    if (cWidget* panel = mPanel.get())
        panel->removeFromParent();
    mPanel = nullptr;
}
