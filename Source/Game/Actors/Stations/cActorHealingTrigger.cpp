/*
 * Runs a garage station: it detects the player's entry and exit, shows a panel with an ENTER
 * button in the HUD, and sends the player to the garage when that is pressed. Each update first
 * settles the trigger state and then places the marker and fades the ground spot from it. Entry
 * leads to activate, which may add a one-time tutorial over the panel; exit and destroy lead to
 * deactivate, which removes both. The station also switches a linked protector turret on in the
 * Garage state and off when play runs again.
 */
#include "Game/Actors/Stations/cActorHealingTrigger.h"

#include "Core/gui/actions/GuiTweens.h"
#include "Core/gui/actions/cGuiActionCallback.h"
#include "Core/gui/actions/cGuiRepeat.h"
#include "Core/gui/actions/cGuiSequence.h"
#include "Core/gui/text/cLocalizedString.h"
#include "Core/gui/widgets/cDockLayout.h"
#include "Core/gui/widgets/cLabel.h"
#include "Core/gui/widgets/cMultiLabel.h"
#include "Core/gui/widgets/cSprite.h"
#include "Core/gui/widgets/cSprite9Patch.h"
#include "Core/object/cClassRegistration.h"
#include "Core/object/dyn_cast.h"
#include "Core/render/cRenderNode.h"
#include "Core/world/cGameWorld.h"
#include "Game/Actors/Base/GameplayWorld.h"
#include "Game/Actors/Turrets/cActorProtectorTurret.h"
#include "Game/App/cApplication.h"
#include "Game/Data/cUserData.h"
#include "Game/Gui/cButtonNormal.h"
#include "Game/Screens/cTutorialLayer.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Game/World/ePlayState.h"

#include <algorithm>

using namespace Tovk;

namespace
{
constexpr const char* kTintFlag = "_F16_DiffuseColor";
constexpr const char* kTintUniform = "matDiffuseCol";
constexpr const char* kDialogImage = "images/dialog_box.png";
constexpr const char* kFingerImage = "images/finger.png";
constexpr const char* kTutorialText =
    "ENTER #FFF847GARAGE STATIONS#BASE TO #FFF847REPAIR#BASE AND #FFF847UPGRADE#BASE YOUR EQUIPMENT.";
constexpr float kTutorialBulletTime = 10.0f;
constexpr float kTypeSeconds = 10.0f;
constexpr float kTypeRate = 300.0f; ///< Characters a second.
constexpr float kFingerScale = 0.8f;
constexpr float kFingerSeconds = 0.3f;
constexpr int kEditorFlag = 2;

// Reveals text in step with the action's progress: at 0.02 it shows 0.02 * 10 * 300 = 60
// characters. A widget that is not a cMultiLabel is left alone.
void typeText(cWidget* widget, float progress)
{
    if (auto* label = dyn_cast<cMultiLabel>(widget))
        label->setVisibleCharCount(static_cast<unsigned>(progress * kTypeSeconds * kTypeRate));
}

cGuiFiniteTimeAction* opacityTo(float opacity)
{
    return GuiLinearTo(kFingerSeconds, cWidget::getPropertyOpacity(), opacity, eGuiEaseFunction::Linear,
                       0.0f);
}

// The free-roam world while no challenge runs there: the only place the station works.
cGameWorldFreeRoam* freeRoamWithoutChallenge(cGameWorld* world)
{
    auto* freeRoam = dynamic_cast<cGameWorldFreeRoam*>(world);
    return freeRoam && !freeRoam->getRunningChallenge() ? freeRoam : nullptr;
}
} // namespace

void cActorHealingTrigger::registerClass()
{
    cAttributes link;
    link.flags = cAttributes::kActorScript | cAttributes::kActorLink;
    Reflect::begin();
    Reflect::link("NextWaypoint", &cActorHealingTrigger::addNextWaypoint, link);
}

cActorHealingTrigger::cActorHealingTrigger() = default;

cActorHealingTrigger::~cActorHealingTrigger()
{
    // The ENTER button in the panel calls back into this actor, so the panel must not outlive it.
    if (cWidget* panel = mPanel.get())
        panel->removeFromParent();
    if (cTutorialLayer* layer = mTutorialLayer.get())
        layer->removeFromParent();
    delete mMarkerNode;
    delete mSpotNode;
}

void cActorHealingTrigger::create(cGameWorld* world)
{
    cActorTrigger::create(world);
    if (!world)
        return;
    // Deleting the old nodes first lets a repeated create replace them and not leak them.
    delete mMarkerNode;
    mMarkerNode = new cRenderNodeModel(world->getRenderWorld(), kMarkerModel, 0);
    delete mSpotNode;
    cRenderResModel spot(kSpotModel, 0);
    spot.loadWithGeometry();
    mSpotNode = new cRenderNodeModel(world->getRenderWorld(), spot);
    mSpotNode->setFlags(kEditorFlag, false);
    // A copy of the spot's material, so that fading this spot leaves the other stations alone.
    const std::vector<int> meshes = cRenderNodeModel::getSubMeshIDs(mSpotNode->getHandle(), true);
    for (int mesh : meshes)
    {
        // The copy is made from the first sub-mesh only and then shared by all of them, so a
        // single uniform fades the whole spot.
        if (mSpotMaterial.getHandle() == 0)
        {
            mSpotMaterial =
                cRenderResMaterial(cRenderResMaterial(mSpotNode->getMeshMaterialID(mesh)).clone(""));
            // The mesh shader tints by its colour uniform only with this flag.
            mSpotMaterial.setShaderFlag(kTintFlag, true);
        }
        mSpotNode->setMeshMaterial(mesh, mSpotMaterial);
    }
    // A zero step puts the nodes in place at once without turning the marker or moving the fade.
    placeNodes(0.0f);
}

void cActorHealingTrigger::destroy()
{
    // Closing the tutorial ends bullet time through mWorld, so this comes before the base class is
    // torn down.
    deactivate();
    cActorTrigger::destroy();
    delete mMarkerNode;
    mMarkerNode = nullptr;
    delete mSpotNode;
    mSpotNode = nullptr;
    mSpotMaterial = cRenderResMaterial();
}

bool cActorHealingTrigger::hasRenderNode(cRenderNode* node)
{
    return node && (node == mEditorNode || node == mMarkerNode || node == mSpotNode);
}

void cActorHealingTrigger::update(float dt)
{
    // The trigger goes first because placeNodes reads mPlayerInside; the fade then turns round in
    // the same frame as the entry or exit.
    updateTrigger();
    placeNodes(dt);
}

// Finds entry and exit by comparing this frame's contact with the last one's. Contacts of no, yes,
// yes, no give an entry in the second frame and an exit in the fourth. Events and the panel need
// the Running state, while mPlayerInside, and with it the fade, follows the contact in other play
// states too.
void cActorHealingTrigger::updateTrigger()
{
    cGameWorldApocalypse* game = gameplayWorld(mWorld);
    const bool editor = !mWorld || mWorld->isEditorMode();
    const int state = game ? game->getPlayState() : ePlayState::PreStart;
    const bool allowed = !editor && state == ePlayState::Running;

    if (mActive && !editor)
    {
        const bool inside = mInsideThisFrame;
        if (inside && !mInsideLastFrame)
        {
            mPlayerInside = true;
            if (allowed)
            {
                mEnter.raise(mWorld);
                activate();
            }
            if (mOneHit)
                mActive = false;
        }
        else if (!inside && mInsideLastFrame)
        {
            mPlayerInside = false;
            if (allowed)
            {
                mLeave.raise(mWorld);
                deactivate();
            }
        }
        mInsideLastFrame = inside;
    }
    else if (!mActive)
    {
        // Forgetting the last contact while inactive makes a player already standing inside count
        // as a new entry once the trigger is active again.
        mInsideLastFrame = false;
    }
    // The contact mark holds for one update only and has to be set again before the next, or the
    // player counts as gone.
    mInsideThisFrame = false;

    // mTurretActive keeps the turret from being switched on again in each Garage frame. It is set
    // only once the link resolves to a turret, so until then the lookup is repeated every frame.
    if (allowed && mTurretActive)
    {
        if (auto* turret = dyn_cast<cActorProtectorTurret>(mNextWaypoint.get(mWorld)))
            turret->deactivate("");
        mTurretActive = false;
    }
    else if (!editor && !mTurretActive && state == ePlayState::Garage)
    {
        if (auto* turret = dyn_cast<cActorProtectorTurret>(mNextWaypoint.get(mWorld)))
        {
            turret->activateTurret();
            mTurretActive = true;
        }
    }

    if (mEditorNode)
        mEditorNode->setTransform(mPosition.x, mPosition.y, mPosition.z, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
}

void cActorHealingTrigger::placeNodes(float dt)
{
    const bool editor = !mWorld || mWorld->isEditorMode();
    mMarkerAngle += kMarkerSpinRate * dt;
    if (mMarkerNode)
        mMarkerNode->setTransform(mPosition.x, mPosition.y + kMarkerHeight, mPosition.z, 0.0f, mMarkerAngle,
                                  0.0f, kMarkerScale, kMarkerScale, kMarkerScale);
    const float target = mPlayerInside ? 0.0f : 1.0f;
    // The alpha moves by 1 per second toward its target, and min and max stop it from
    // overshooting. With the player inside and a dt of 0.25 it goes 1, 0.75, 0.5, 0.25, 0.
    mSpotAlpha = mSpotAlpha < target ? std::min(target, mSpotAlpha + dt) : std::max(target, mSpotAlpha - dt);
    mSpotAlpha = std::clamp(mSpotAlpha, 0.0f, 1.0f);
    if (!mSpotNode)
        return;
    cGameWorldApocalypse* game = gameplayWorld(mWorld);
    // In play the spot lies on the ground below the station, whatever the actor's own height; in
    // the editor or without a gameplay world it stays at the actor's height.
    const float ground = !editor && game ? game->getGroundHeight(mPosition.x, mPosition.z) : mPosition.y;
    const quat& q = mOrientation;
    mSpotNode->setTransform(mPosition.x, ground, mPosition.z, q.x, q.y, q.z, q.w, 1.0f, 1.0f, 1.0f);
    if (mSpotMaterial.getHandle() != 0)
        mSpotMaterial.setUniform(kTintUniform, 1.0f, 1.0f, 1.0f, mSpotAlpha, true);
    if (!editor)
    {
        auto* freeRoam = dynamic_cast<cGameWorldFreeRoam*>(mWorld);
        // A world that is not free roam has no challenge to ask about, so the flag stays on there.
        mSpotNode->setFlags(1, !freeRoam || !freeRoam->getRunningChallenge());
    }
}

// Builds the panel unless one is still up, so repeated calls do not stack panels. It also needs a
// free-roam world with a HUD dock and no running challenge.
void cActorHealingTrigger::activate()
{
    cGameWorldFreeRoam* world = freeRoamWithoutChallenge(mWorld);
    if (mPanel.get() || !world || !world->getHudDock())
        return;

    auto* panel = new cWidget();
    panel->setPosition({0.0f, 50.0f});
    world->getHudDock()->addChild(panel, kPanelZ, kTagPanel);
    mPanel = panel;

    auto* box = new cSprite9Patch(kDialogImage, {400.0f, 150.0f});
    box->setPosition({750.0f, 115.0f});
    box->setOpacity(0.8f);
    box->setActive(true);
    panel->addChild(box, 1);

    auto* title = new cLabel(cLocalizedString("GARAGE STATION"), static_cast<const char*>(nullptr));
    title->setPosition({750.0f, 153.0f});
    panel->addChild(title, 3);

    auto* enter = new cButtonNormal(cLocalizedString("ENTER"));
    enter->setPosition({750.0f, 87.0f});
    // The tag ties three places together: showTutorial finds the button by it to aim the finger,
    // and onButtonPressed ignores buttons without it.
    panel->addChild(enter, 3, kTagEnter);
    enter->mOnPressed.addHandler(this, &cActorHealingTrigger::onButtonPressed);

    // The tutorial comes last because it points at the finished button. Its flag is stored only
    // when ENTER is pressed with the tutorial up, so a player who drives away sees it again on the
    // next visit.
    cUserData* user = cUserData::mSingleton;
    if (user && !(user->getTutorialFlags() & kTutorialFlag))
        showTutorial();
}

void cActorHealingTrigger::showTutorial()
{
    cGameWorldFreeRoam* world = freeRoamWithoutChallenge(mWorld);
    cWidget* panel = mPanel.get();
    if (!world || !panel || mTutorialLayer.get())
        return;
    world->bulletTimeStart(kTutorialBulletTime);
    world->resetControls();
    auto* layer = new cTutorialLayer(static_cast<eDockLayout::Enum>(4), {1500.0f, 1000.0f});
    layer->addFakeChild(panel, true);
    layer->show();
    mTutorialLayer = layer;

    auto* label = new cMultiLabel(cLocalizedString(kTutorialText), 650.0f, static_cast<cFont*>(nullptr));
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition({750.0f, 300.0f});
    label->setAlignment(eMultiLabelAlign::Center);
    // Starting at zero keeps the full text from showing before typeText first runs.
    label->setVisibleCharCount(0);
    layer->addChild(label, 1);
    label->runAction(new cGuiActionCallback("type", &typeText, kTypeSeconds));

    if (cWidget* button = panel->getChildByTag(kTagEnter))
    {
        // The finger's tip points a little right of and below the button's centre.
        const sGuiVec2 size = button->getContentSize();
        // For a button of 200 by 80 this gives (100 + 72, 40 - 13) = (172, 27) in the button's own
        // space.
        const sGuiVec2 point{size.x * 0.5f + 72.0f, size.y * 0.5f - 13.0f};
        auto* finger = new cSprite(kFingerImage);
        // The finger is a child of the layer and the button sits in the panel, so the point goes
        // through world space to reach the layer's coordinates.
        finger->setPosition(layer->convertToNodeSpace(button->convertToWorldSpace(point)));
        finger->setScale(kFingerScale);
        layer->addChild(finger, 2);
        // One pulse takes 0.6 seconds: 0.3 down to opacity 0.3 and 0.3 up to 0.8, repeated until
        // the layer goes.
        finger->runAction("FINGER_ANIM",
                          new cGuiRepeatForever(new cGuiSequence(opacityTo(0.3f), opacityTo(0.8f), nullptr)));
    }
    // No interstitial right after the hint.
    if (cApplication* application = cApplication::mSingleton)
        application->resetAdTimer();
}

// Bullet time is ended only if a tutorial was up, because deactivate also comes here without one
// and must not stop slow motion begun elsewhere.
void cActorHealingTrigger::removeTutorial()
{
    cTutorialLayer* layer = mTutorialLayer.get();
    if (!layer)
        return;
    layer->removeFromParent();
    mTutorialLayer = nullptr;
    if (cGameWorldApocalypse* game = gameplayWorld(mWorld))
        game->bulletTimeEnd();
}

// Called on exit and again from destroy; with the panel and layer already gone it changes nothing.
void cActorHealingTrigger::deactivate()
{
    if (cWidget* panel = mPanel.get())
        panel->removeFromParent();
    mPanel = nullptr;
    removeTutorial();
}

void cActorHealingTrigger::onButtonPressed(cButton* button)
{
    auto* world = dynamic_cast<cGameWorldFreeRoam*>(mWorld);
    if (!button || button->getTag() != kTagEnter || !world)
        return;
    // Only a press made while the tutorial shows marks it as seen, and the bit is OR-ed in so the
    // other tutorial flags are kept. The layer is removed first, which ends bullet time before the
    // switch to the garage.
    if (mTutorialLayer.get())
    {
        removeTutorial();
        if (cUserData* user = cUserData::mSingleton)
            user->setTutorialFlags(user->getTutorialFlags() | kTutorialFlag);
    }
    world->enterVehicle();
    world->changePanel("garage");
    world->respawnPlayer();
}
