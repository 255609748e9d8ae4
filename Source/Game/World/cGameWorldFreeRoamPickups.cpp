/*
 * Loads the free-roam map, builds the pause and results screens, and carries zombie deaths,
 * pickups and the player's own death through to their rewards or losses. A pickup in the world is
 * projected to a screen point, where a sprite plays while the user data is credited, often with a
 * delay matched to the animation. A wreck puts the play state into WaitResults; updateWaitResults
 * counts that down and then respawns the vehicle. Zombie deaths outside a challenge leave echoes,
 * records from which the same template can be spawned again.
 */
#include "Game/World/cGameWorldFreeRoam.h"

#include "Core/engine/cLogger.h"
#include "Core/files/cConfig.h"
#include "Core/gui/actions/GuiTweens.h"
#include "Core/gui/actions/cGuiFiniteTimeAction.h"
#include "Core/gui/actions/cGuiRepeat.h"
#include "Core/gui/actions/cGuiSequence.h"
#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/resources/cImage.h"
#include "Core/gui/widgets/cAnimSprite.h"
#include "Core/gui/widgets/cButton.h"
#include "Core/gui/widgets/cLabel.h"
#include "Core/gui/widgets/cMultiLabel.h"
#include "Core/gui/widgets/cSprite.h"
#include "Core/gui/widgets/cSprite9Patch.h"
#include "Core/object/cClassManager.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/physics/BulletShapePlane.h"
#include "Core/render/cRenderNode.h"
#include "Core/world/cActorParticle.h"
#include "Game/Actors/Cameras/cCarCamera2.h"
#include "Game/Actors/Destructibles/cActorDestroyableContainer.h"
#include "Game/Actors/Pickups/cActorCollectable.h"
#include "Game/Actors/Pickups/cActorGem.h"
#include "Game/Actors/Pickups/cActorLootChest.h"
#include "Game/Actors/Pickups/cActorTime.h"
#include "Game/Actors/Units/cActorMovingVhc.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Actors/Zombies/cActorZombie.h"
#include "Game/Audio/cSoundMgr.h"
#include "Game/Data/cGameData.h"
#include "Game/Data/cUserData.h"
#include "Game/Gui/GuiHelpers.h"
#include "Game/Gui/cButtonNormal.h"
#include "Game/Gui/cGuiPlaySoundAction.h"
#include "Game/Level/cLevel.h"
#include "Game/Level/cNodeTemplate.h"
#include "Game/Modes/cComponentGameMode.h"
#include "Game/World/cGameWorldFreeRoamGui.h"
#include "Game/World/cLevelResourceHelper.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace Tovk;

namespace
{

constexpr const char* kLogCategory = "";
constexpr const char* kKeyPlayFromEditor = "PlayFromEditor";
constexpr const char* kKeyPlayFromEditorFile = "PlayFromEditorFilename";
// Used both without user data and when the current map's ID is unknown.
constexpr int kFallbackMap = 4;

constexpr const char* kDialogImage = "images/dialog_box.png";
constexpr const char* kMenuButtonImage = "images/Button_200.png";
constexpr const char* kPanelImage = "images/panel.png";
constexpr const char* kResultsButtonImage = "images/button_228.png";
constexpr int kBackKey = 279;
constexpr int kTagMenuResume = 204;
constexpr int kTagMenuSettings = 205;

constexpr const char* kGemImage = "images/MainMenu_Header_Gem.png";
constexpr const char* kGemSound = "sounds/gempick.wav";
constexpr const char* kGemEffect = "particles/gempick.mote";
constexpr const char* kParticleMaterial = "particle.material";
constexpr float kGemEffectScale = 50.0f;
constexpr float kGemSpread = 70.0f;
constexpr float kGemStagger = 0.25f; ///< s between the gems of one pickup.
constexpr float kGemCreditDelay = 1.0f;
constexpr const char* kGemTemplate = "GemGreen";
constexpr const char* kTimeTemplate = "TimerGold";
constexpr float kThrownAngularDamping = 0.3f;
constexpr float kThrownTorque = 400.0f;

constexpr const char* kStopperImage = "images/Stopper.png";
constexpr const char* kSmallFont = "fonts/font_small.fnt";
constexpr int kTimePickupCut = 300; ///< s taken off the opening chest, whatever the minutes shown.
constexpr float kTimePickupCutDelay = 1.2f;
constexpr int kCollectableTimeCut = 60;

constexpr const char* kChestImage = "images/Boxes_NormalRareEpic_closed.png";
constexpr const char* kFlareImage = "images/flare.png";
constexpr float kChestFlyDelay = 0.35f;
constexpr float kChestFlyTime = 1.5f;
// Equals kChestFlyDelay plus kChestFlyTime, 0.35 + 1.5, so the chest is credited as the flying box
// arrives. Change the three together.
constexpr float kChestCreditDelay = 1.85f;
constexpr float kFlareScale = 1.4285715f;

constexpr float kDropHeight = 2.0f;
constexpr int kGemDropRoll = 991;  ///< lrand48() % 1000 at or above drops a gem: 9 in 1000.
constexpr int kTimeDropRoll = 951; ///< 49 in 1000.
constexpr int kTimeDropMinutes = 5;

constexpr int kExperienceDropShare = 10; ///< One experience in ten is dropped at a wreck.
constexpr const char* kGraveTemplate = "comboBox";
constexpr const char* kShadowCasterTemplate = "ShadowCasterTemplate"; ///< The unit's template name.
// A station at this distance or beyond is not considered, and the player then returns near the
// start position.
constexpr float kRespawnSearchLimit = 100000.0f;
constexpr float kRespawnHealth = 0.1f;

constexpr sGuiColor3f kWhite{1.0f, 1.0f, 1.0f};
constexpr sGuiColor3f kRed{1.0f, 0.0f, 0.0f};
constexpr sGuiColor3f kBlack{0.0f, 0.0f, 0.0f};

constexpr eGuiEaseFunction::Enum kLinear = eGuiEaseFunction::Linear;

// lrand48 gives 0 to 2^31 - 1, which is scaled to between 0 and 1 and then spread from -range to
// range. With a range of 70, a draw of 2^30 gives 0.5 * 2 * 70 - 70 = 0.
float randomOffset(float range)
{
    return static_cast<float>(lrand48()) * (1.0f / 2147483648.0f) * 2.0f * range - range;
}

void play2D(eSoundTypes::Enum sound)
{
    if (cSoundMgr* sounds = cSoundMgr::mSingleton)
        sounds->playSound2D(sound, 1.0f);
}

cButtonNormal* menuButton(const char* text, const char* image)
{
    return new cButtonNormal(image, cLocalizedString(text));
}

} // namespace

// ---- the map -------------------------------------------------------------------------------------

void cGameWorldFreeRoam::loadMap()
{
    // The level comes from one of two sources: the file named in the config for a start from the
    // editor, or the map recorded in the user data.
    mPlayedFromEditor = false;
    std::string path;
    cConfig* config = cConfig::mSingleton;
    if (config && config->getInt(kKeyPlayFromEditor, 0) != 0)
    {
        const char* name = nullptr;
        if (config->getString(kKeyPlayFromEditorFile, &name) && name)
            path = name;
        // The request holds for one load. It is cleared even when no file name was found, so the
        // next load goes back to the user's map.
        config->setInt(kKeyPlayFromEditor, 0);
        mPlayedFromEditor = true;
    }
    else
    {
        cGameData* data = cGameData::mSingleton;
        const int mapId = cUserData::mSingleton ? cUserData::mSingleton->getCurrentMap() : kFallbackMap;
        sMapData* map = data ? data->getMapByID(mapId) : nullptr;
        if (!map)
        {
            // The unknown ID is logged, then the fallback map is tried once. Without game data
            // both lookups are skipped and the path stays empty.
            cLogger::logInternal(eLogSeverity::CodeError, kLogCategory, "Invalid map ID:%d", mapId);
            map = data ? data->getMapByID(kFallbackMap) : nullptr;
        }
        if (map)
            path = map->mLevel;
    }
    // Without even the fallback map there is no level to load: the world stays empty rather than
    // asking for a file without a name.
    if (!mLevel || path.empty())
        return;
    mLevel->loadFromFile(path.c_str());
    if (cLevelResourceHelper* helper = cLevelResourceHelper::mSingleton)
        helper->cacheResources(path.c_str(), mLevel);
}

// ---- pause menu and results ----------------------------------------------------------------------

void cGameWorldFreeRoam::createIngameMenu()
{
    cWidget* root = guiRoot();
    cGuiManager* gui = cGuiManager::mSingleton;
    if (!root)
        return;
    // An earlier menu is discarded first, so repeated calls replace the menu instead of stacking a
    // second one.
    if (mIngameMenu)
        mIngameMenu->removeFromParent();
    root->removeChildByTag(kTagPauseMenu);
    const FreeRoamGui::sEdges edges = FreeRoamGui::edges(root);

    auto* menu = new cWidget();
    menu->setPosition({750.0f, edges.top * 0.5f});
    root->addChild(menu, 999, kTagPauseMenu);
    mIngameMenu = menu;

    auto* dim = new cSprite(gui ? gui->getWhiteImage() : nullptr);
    // The white image is tinted black and enlarged so far that it covers the screen wherever the
    // menu stands; its own position hardly matters.
    dim->setScale(10000.0f);
    dim->setColor(kBlack);
    dim->setOpacity(0.5f);
    dim->setPosition({160.0f, 240.0f});
    dim->setEventHandlerNonManaged(cWidget::tEventHandler(&WidgetEventHandler_ReturnTrue));
    menu->addChild(dim, 0);

    const sGuiVec2 dialogSize{274.0f, 420.0f};
    const sGuiVec2 dialogPosition{0.0f, -30.0f};
    auto* dialog = new cSprite9Patch(kDialogImage, dialogSize);
    dialog->setPosition(dialogPosition);
    dialog->setOpacity(0.7f);
    menu->addChild(dialog, 0);
    // The dialog is centred on its position, so its top edge lies half its height above it.
    const float topEdge = dialogPosition.y + dialogSize.y * 0.5f;

    auto* title = new cLabel(cLocalizedString("PAUSED"), static_cast<const char*>(nullptr));
    title->setPosition({dialogPosition.x, topEdge + 30.0f});
    menu->addChild(title, 1);

    struct sRow
    {
        const char* text;
        float below;
        int tag;
    };
    // Offsets count down from the dialog's top edge. With the dialog at -30 and 420 high the edge
    // is at 180, so RESUME lands at 120 and TO BASE at -180. ABORT and RESCUE differ in text only
    // and share one tag.
    const sRow rows[] = {
        {"RESUME", 60.0f, kTagMenuResume},
        {mRunningChallenge ? "ABORT" : "RESCUE", 150.0f, kTagAbortButton},
        {"SETTINGS", 240.0f, kTagMenuSettings},
        {"TO BASE", 360.0f, kTagGarageExitButton},
    };
    for (const sRow& row : rows)
    {
        // While the results are pending there is no game to resume. The row is left out, its gap
        // stays, and the back key, which is bound to that button, does nothing in this menu.
        if (row.tag == kTagMenuResume && mPlayState == ePlayState::WaitResults)
            continue;
        cButtonNormal* button = menuButton(row.text, kMenuButtonImage);
        button->setPosition({dialogPosition.x, topEdge - row.below});
        if (row.tag == kTagMenuResume)
            button->setShortcutKey(kBackKey);
        menu->addChild(button, 1, row.tag);
        button->mOnPressed.addHandler(this, &cGameWorldFreeRoam::onButtonPressed);
    }
}

void cGameWorldFreeRoam::createBaseResults()
{
    cWidget* root = guiRoot();
    if (mControlsRoot)
        mControlsRoot->setVisible(false);
    // Old widgets are removed and their pointers cleared before the root is checked, so the
    // members hold no stale results even when nothing new can be built.
    if (mResultsParent)
        mResultsParent->removeFromParent();
    mResultsParent = nullptr;
    if (mEndTitleWidget)
        mEndTitleWidget->removeFromParent();
    mEndTitleWidget = nullptr;
    if (!root)
        return;
    const FreeRoamGui::sEdges edges = FreeRoamGui::edges(root);

    auto* parent = new cWidget();
    parent->setPosition({750.0f, (edges.top - edges.bottom) * 0.5f + 5.0f});
    root->addChild(parent, cWidget::kTopZOrder, kTagResultsParent);
    mResultsParent = parent;

    auto* panel = new cSprite9Patch(kPanelImage, {555.0f, 493.0f});
    panel->setOpacity(0.7f);
    panel->setPosition({0.0f, 37.0f});
    parent->addChild(panel, 1);

    cButtonNormal* back = menuButton("BACK TO CAMP", kResultsButtonImage);
    back->setAnchorPoint({0.0f, 1.0f});
    back->setPosition({33.0f, 85.0f});
    back->setShortcutKey(kBackKey);
    panel->addChild(back, 1, kTagGarageExitButton);
    back->mOnPressed.addHandler(this, &cGameWorldFreeRoam::onButtonPressed);
}

// ---- zombie deaths, drops and echoes -------------------------------------------------------------

void cGameWorldFreeRoam::zombieDied(cActorZombie* zombie, bool runOver, bool noRagdoll, bool rewarded)
{
    if (!zombie)
        return;
    // A running challenge takes over the death completely: neither the echo nor the drop logic
    // below runs unless the mode calls for it.
    if (mRunningChallenge)
    {
        // The mode decides itself whether an echo is recorded and whether drops are allowed.
        mRunningChallenge->handleZombieDied(zombie, runOver, noRagdoll);
        return;
    }
    // The echo is taken first, while the zombie's spawn data can still be read. Drops additionally
    // need a running game, so zombies dying while the results are pending leave nothing.
    handleZombieEchoes(zombie, zombie->getRespawnTime());
    handleZombieDied(zombie, runOver, noRagdoll, mPlayState == ePlayState::Running && rewarded);
}

void cGameWorldFreeRoam::handleZombieEchoes(cActorZombie* zombie, float delay)
{
    if (!zombie)
        return;
    auto* echo = new sZombieEcho();
    // The spawn position is stored, not the place of death, so the replacement appears where this
    // zombie came from. The record is allocated here and stays in mZombieEchoes after this call.
    echo->mPosition = zombie->getSpawnPosition();
    echo->mTimer = delay;
    echo->mTemplate = zombie->getSpawnTemplate();
    echo->mZombieType = static_cast<eZombieType::Enum>(zombie->getZombieType());
    mZombieEchoes.push_back(echo);
}

void cGameWorldFreeRoam::handleZombieDied(cActorZombie* zombie, bool runOver, bool noRagdoll,
                                          bool dropsAllowed)
{
    if (!zombie)
        return;
    const vec3 position = zombie->getPosition();
    const vec3 point(position.x, position.y + kDropHeight, position.z);

    // The dice are rolled only once the cooldown has run out and drops are allowed. A run-over
    // zombie pays its gem directly, as the vehicle is already there; otherwise a real gem is
    // thrown upwards to be collected. Either way the cooldown starts again.
    if (mGemDropCooldown <= 0.0f && dropsAllowed && lrand48() % 1000 >= kGemDropRoll)
    {
        if (runOver)
            gemPickAnim(point, 1);
        else
            spawnGem(point, vec3(0.0f, 5.0f, 0.0f), true);
        mGemDropCooldown = kGemDropCooldown;
    }

    cUserData* progress = cUserData::mSingleton;
    // Slot -1 stands for no user data or no chest being opened, and it stops the condition below
    // before progress is used. Time is therefore only dropped while a chest has at least 1 left on
    // its timer. This roll is independent of the gem roll, so one zombie can give both.
    const int slot = progress ? progress->getChestOpeningSlot() : -1;
    if (slot >= 0 && progress->getChestTimer(slot) >= 1 && mTimeDropCooldown <= 0.0f &&
        lrand48() % 1000 >= kTimeDropRoll && dropsAllowed)
    {
        if (runOver)
            timePickAnim(point, kTimeDropMinutes);
        else
            spawnTime(point, vec3(0.0f, 5.0f, 0.0f));
        mTimeDropCooldown = kTimeDropCooldown;
    }

    // The base class is named explicitly. A plain call would come back to zombieDied of this class
    // and record a second echo, or enter the running mode again.
    cGameWorldApocalypse::zombieDied(zombie, runOver, noRagdoll, dropsAllowed);
}

void cGameWorldFreeRoam::spawnZombieFromEcho(cNodeTemplate* nodeTemplate, vec3 position)
{
    // The type check is what makes the static_cast below valid, so it has to stay in front of it.
    if (!nodeTemplate || nodeTemplate->getType() != eNodeTemplateType::Actor)
        return;
    const auto* actorTemplate = static_cast<const cNodeTemplate_Actor*>(nodeTemplate);
    cObject* object = cClassManager::create(actorTemplate->mClassName.c_str());
    auto* actor = dyn_cast<cActor>(object);
    if (!actor)
    {
        // An object that is not an actor is handed to a shared_ptr that goes out of scope at once,
        // which releases it.
        if (object)
            shared_ptr<cObject> drop(object);
        return;
    }
    cLevelResourceHelper* helper = cLevelResourceHelper::mSingleton;
    const float radius = helper ? helper->getTemplateRadius(nodeTemplate->getFullName().c_str()) : 0.0f;
    // Raised by half the template's radius: with radius 4 and a position at height 10 the actor
    // starts at 12. Without the resource helper the radius is 0 and the height is unchanged.
    actor->setPosition(vec3(position.x, position.y + radius * 0.5f, position.z));
    actor->setOrientation(quat(0.0f, 0.0f, 0.0f, 1.0f));
    actor->setScale(1.0f);
    // Template values are applied after the default transform and before the actor joins the
    // world. Names that the class does not have are skipped.
    for (const cNode_Actor_Property& value : actorTemplate->mProperties)
        if (cProperty* property = actor->getProperty(value.name.c_str()))
            property->fromString(static_cast<cObject*>(actor), value.value.c_str());
    if (auto* unit = dyn_cast<cActorMovingVhc>(actor))
    {
        unit->setSnapToGroundOnCreate(true);
        if (cProperty* name = unit->getProperty(kShadowCasterTemplate))
            name->fromString(static_cast<cObject*>(unit), nodeTemplate->getFullName().c_str());
    }
    if (auto* zombie = dyn_cast<cActorZombie>(actor))
    {
        // Keeping the template on the zombie lets its own death record an echo again;
        // handleZombieEchoes reads it from there.
        zombie->setSpawnTemplate(nodeTemplate);
        zombie->setRiseFromGround(true);
    }
    // With virtualization on, the actor is registered together with its radius instead of being
    // added directly.
    if (mVirtualizationOn)
        addActorAsVirtual(actor, radius);
    else
        addActor(actor);
}

void cGameWorldFreeRoam::resetZombieEchoes(vec3 centre, float radiusSquared, eZombieType::Enum type)
{
    // Sets matching echo timers to 0. A radiusSquared of exactly -1 selects by type alone, a type
    // of -1 by distance alone, and otherwise both must match. The radius is passed squared, so 50
    // units means 2500, and an echo exactly on the edge is not included.
    for (sZombieEcho* echo : mZombieEchoes)
    {
        const vec3 d(echo->mPosition.x - centre.x, echo->mPosition.y - centre.y,
                     echo->mPosition.z - centre.z);
        const float distanceSquared = d.x * d.x + d.y * d.y + d.z * d.z;
        const bool byType = radiusSquared == -1.0f && echo->mZombieType == type;
        const bool byDistance = static_cast<int>(type) == -1 && distanceSquared < radiusSquared;
        const bool byBoth = distanceSquared < radiusSquared && echo->mZombieType == type;
        if (byType || byDistance || byBoth)
            echo->mTimer = 0.0f;
    }
}

// ---- gems and time -------------------------------------------------------------------------------

void cGameWorldFreeRoam::gemPicked(cActorGem* gem)
{
    if (!gem)
        return;
    const vec3 position = gem->getPosition();
    // The gem itself is credited inside this call; what follows is only the effect in the world,
    // which removes itself when finished.
    gemPickAnim(position, 1);
    auto* effect = new cActorParticle();
    effect->setEffectFilename(kGemEffect);
    effect->setMaterialFilename(kParticleMaterial);
    effect->setPosition(position);
    effect->setScale(kGemEffectScale);
    effect->setRemoveOnFinish(true);
    addActor(effect);
}

void cGameWorldFreeRoam::gemPickAnim(vec3 position, int count)
{
    gemPickAnim2D(FreeRoamGui::projectOrCentre(mCamera, guiRoot(), position), count);
}

void cGameWorldFreeRoam::gemPickAnim2D(sGuiVec2 position, int count)
{
    cWidget* root = guiRoot();
    cUserData* progress = cUserData::mSingleton;
    for (int i = 0; i < count; ++i)
    {
        // Gems appear and are paid one after the other: for a count of 3 the sprites start at 0,
        // 0.25 and 0.5 s and the credits arrive at 1, 1.25 and 1.5 s. A count of 0 does nothing.
        const float delay = kGemStagger * static_cast<float>(i);
        if (progress)
            progress->addCurrency(eCurrencyType::Gems, 1, delay + kGemCreditDelay);
        // The credit above does not depend on the GUI; without a root only the sprites are left
        // out.
        if (!root)
            continue;
        sGuiVec2 place = position;
        // The first gem sits exactly on the spot and the others scatter around it, so they do not
        // hide each other.
        if (i > 0)
            place = place + sGuiVec2{randomOffset(kGemSpread), randomOffset(kGemSpread)};
        auto* gem = new cSprite(kGemImage);
        gem->setPosition(place);
        gem->setVisible(false);
        root->addChild(gem, cWidget::kTopZOrder);
        AnimateInOutSprite(gem, delay, 1.0f, 1.0f);
        gem->runAction(
            new cGuiSequence(new cGuiDelay(delay), new cGuiPlaySoundAction(kGemSound, 1.0f, 1.0f), nullptr));
    }
}

void cGameWorldFreeRoam::spawnGem(vec3 position, vec3 velocity, bool expires)
{
    auto* gem = dyn_cast<cActorGem>(spawnActorByTemplate(kGemTemplate, position));
    if (!gem)
        return;
    if (BulletRigidBody* body = gem->getBone())
    {
        body->setLinearVelocity(btVector3(velocity.x, velocity.y, velocity.z));
        // Bullet does not move a sleeping body, so it is woken for the new velocity to take
        // effect. The damping then slows the spin that the torque starts, while the flight itself
        // is undamped.
        body->wake();
        body->setDamping(0.0f, kThrownAngularDamping);
        body->addTorque(btVector3(0.0f, kThrownTorque, 0.0f));
    }
    gem->setAutoCollect(expires);
}

void cGameWorldFreeRoam::timePicked(cActorTime* time)
{
    // Whole minutes only: 330 s is shown as 5.
    if (time)
        timePickAnim(time->getPosition(), time->getSecs() / 60);
}

void cGameWorldFreeRoam::timePickAnim(vec3 position, int minutes)
{
    play2D(eSoundTypes::TimePick);
    cUserData* progress = cUserData::mSingleton;
    cWidget* root = guiRoot();
    // The sound plays in any case, but the sprite and the cut both need the chest button, a root
    // and a chest being opened. Otherwise the pickup ends here.
    if (!mChestButton || !progress || progress->getChestOpeningSlot() < 0 || !root)
        return;
    auto* stopper = new cSprite(kStopperImage);
    stopper->setPosition(FreeRoamGui::projectOrCentre(mCamera, root, position));
    stopper->setVisible(false);
    root->addChild(stopper, 2);
    AnimateInOutSprite(stopper, 0.25f, 1.0f, 1.0f);
    char text[32];
    std::snprintf(text, sizeof(text), "-%dmins", minutes);
    auto* label = new cLabel(cLocalizedString(text), kSmallFont);
    label->setPosition({36.0f, -10.0f});
    stopper->addChild(label, 0);
    progress->decChestTimerPortion(kTimePickupCut, kTimePickupCutDelay);
}

// Thrown in the same way as in spawnGem, but without setting any automatic collection.
void cGameWorldFreeRoam::spawnTime(vec3 position, vec3 velocity)
{
    auto* time = dyn_cast<cActorTime>(spawnActorByTemplate(kTimeTemplate, position));
    if (!time)
        return;
    if (BulletRigidBody* body = time->getBone())
    {
        body->setLinearVelocity(btVector3(velocity.x, velocity.y, velocity.z));
        body->wake();
        body->setDamping(0.0f, kThrownAngularDamping);
        body->addTorque(btVector3(0.0f, kThrownTorque, 0.0f));
    }
}

void cGameWorldFreeRoam::collectablePicked(cActorCollectable* collectable)
{
    if (!collectable)
        return;
    // Type 0 acts like a picked gem, with the same effect and credit. Type 1 shortens the chest
    // timer at once and without a sprite. Other types are ignored.
    switch (collectable->getCollectableType())
    {
    case 0:
    {
        const vec3 position = collectable->getPosition();
        gemPickAnim(position, 1);
        auto* effect = new cActorParticle();
        effect->setEffectFilename(kGemEffect);
        effect->setMaterialFilename(kParticleMaterial);
        effect->setPosition(position);
        effect->setScale(kGemEffectScale);
        effect->setRemoveOnFinish(true);
        addActor(effect);
        break;
    }
    case 1:
        if (cUserData* progress = cUserData::mSingleton)
            progress->decChestTimer(kCollectableTimeCut, 0.0f);
        break;
    default:
        break;
    }
}

// ---- loot chests ---------------------------------------------------------------------------------

void cGameWorldFreeRoam::lootChestPicked(cActorLootChest* chest)
{
    if (!chest)
        return;
    chestPickAnim(chest->getPosition(), static_cast<sChestSlot::Enum>(chest->getLootChestType()));
    refreshMinimapInfoLabels();
    mAnnounceChest = true;
    play2D(eSoundTypes::LootChestPick);
}

void cGameWorldFreeRoam::chestPickAnim(vec3 position, sChestSlot::Enum type)
{
    chestPickAnim2D(FreeRoamGui::projectOrCentre(mCamera, guiRoot(), position), type);
}

void cGameWorldFreeRoam::chestPickAnim2D(sGuiVec2 position, sChestSlot::Enum type)
{
    // The chest is booked before the root is checked, so it is not lost without a GUI. The delay
    // lets the box reach the corner first.
    if (cUserData* progress = cUserData::mSingleton)
        progress->addChest(type, kChestCreditDelay);
    cWidget* root = guiRoot();
    if (!root)
        return;
    const FreeRoamGui::sEdges edges = FreeRoamGui::edges(root);
    auto* box = new cAnimSprite(kChestImage, {234.0f, 220.0f});
    // The tiles are offset by one from the chest types: type 0 uses tile 1.
    box->setTileIndexInt(static_cast<int>(type) + 1);
    box->setScale(0.6f);
    box->setPosition(position);
    root->addChild(box, 2);

    auto* flare = new cSprite(kFlareImage);
    const sGuiVec2 size = box->getContentSize();
    flare->setPosition({size.x * 0.5f, size.y * 0.5f});
    flare->setScale(kFlareScale);
    // As a child at depth -1 the flare is drawn behind the box and moves along with it. Its
    // endless rotation stops when the box is removed at the end of the flight.
    box->addChild(flare, -1);
    flare->runAction(
        new cGuiRepeatForever(GuiLinearBy(0.1f, cWidget::getPropertyRotation(), 0.2f, kLinear, 0.0f)));

    box->runAction(
        new cGuiSequence(new cGuiDelay(kChestFlyDelay),
                         GuiLinearTo(kChestFlyTime, cWidget::getPropertyPosition(),
                                     sGuiVec2{edges.right - 55.0f, edges.top - 180.0f}, kLinear, 0.0f),
                         new cGuiRemove(), nullptr));
}

void cGameWorldFreeRoam::lootChestCantPick()
{
    cWidget* root = guiRoot();
    // The tagged label doubles as a lock: while it is on screen, further calls return before the
    // sound, so staying at a chest does not repeat the warning.
    if (!root || root->getChildByTag(kTagChestFullLabel))
        return;
    play2D(eSoundTypes::ChestInventoryFull);
    const FreeRoamGui::sEdges edges = FreeRoamGui::edges(root);
    auto* label = new cLabel(cLocalizedString("CHEST INVENTORY FULL!"), static_cast<const char*>(nullptr));
    label->setColor(kRed);
    label->setPosition({750.0f, edges.bottom + 200.0f});
    label->setOpacity(0.0f);
    root->addChild(label, 2, kTagChestFullLabel);
    AnimateSpriteSpinEffect(label, 0.1f, 2.0f, true);
    if (mChestButton)
    {
        // A blink that is still running is stopped first, so two do not fight over the colour. The
        // new one takes 4 * 0.2 = 0.8 s and ends on white, whatever tint the old one left behind.
        mChestButton->stopActionByTag(kActionChestBlink);
        mChestButton->runAction(
            kActionChestBlink,
            new cGuiRepeat(
                4, new cGuiSequence(GuiLinearTo(0.1f, cWidget::getPropertyColor(), kRed, kLinear, 0.0f),
                                    GuiLinearTo(0.1f, cWidget::getPropertyColor(), kWhite, kLinear, 0.0f),
                                    nullptr)));
    }
}

// ---- wreck, death and respawn --------------------------------------------------------------------

void cGameWorldFreeRoam::gameEnded()
{
    mRescueCountdown = kRescueSeconds;
    mRescueRunning = false;
    failRunningChallenge(true);
    resetControls();
    bulletTimeEnd();
    mResultsDelay = kWreckResultsDelay;
    // The old state has to be saved before the next line overwrites it.
    mPreviousPlayState = mPlayState;
    mPlayState = ePlayState::WaitResults;
    if (mEndTitleWidget)
        mEndTitleWidget->removeFromParent();
    mEndTitleWidget = nullptr;
    vec3 grave;
    cActorVehicle* vehicle = getPlayerVehicle(0);
    if (vehicle)
    {
        const vec3 at = vehicle->getPhysicsPosition();
        grave = vec3(at.x, at.y + kDropHeight, at.z);
    }
    // Without a vehicle there is no place for a grave. Null is passed on, and the experience is
    // still taken.
    experienceDrop(vehicle ? &grave : nullptr);
}

void cGameWorldFreeRoam::gameEndedPlayerOnFoot()
{
    // Unlike gameEnded, this leaves the play state and the results countdown alone; only the
    // challenge and the experience are affected.
    failRunningChallenge(true);
    const vec3 at = getPlayerPos();
    const vec3 grave(at.x, at.y + kDropHeight, at.z);
    experienceDrop(&grave);
}

void cGameWorldFreeRoam::experienceDrop(const vec3* gravePosition)
{
    cUserData* progress = cUserData::mSingleton;
    if (!progress)
        return;
    const int held = progress->getCurrency(eCurrencyType::Experience);
    // Below 10 nothing is taken and no earlier grave ages. Above that the division rounds down: 57
    // held drops 5.
    if (held < kExperienceDropShare)
        return;
    const int dropped = held / kExperienceDropShare;

    if (cWidget* root = guiRoot())
    {
        char text[64];
        std::snprintf(text, sizeof(text), "\x02#FF9A23%d#FFFFFF dropped", dropped);
        auto* label = new cMultiLabel(cLocalizedString(text), 500.0f, static_cast<const char*>(nullptr));
        label->setPosition({750.0f, FreeRoamGui::edges(root).top - 200.0f});
        label->setOpacity(0.0f);
        root->addChild(label, 1);
        AnimateSpriteSpinEffect(label, 0.1f, 2.0f, true);
    }
    // By index: a grave given up at its last death only leaves the world at the next safe point.
    const std::vector<shared_ptr<Tovk::cActor>>& actors = getActors();
    for (size_t i = 0; i < actors.size(); ++i)
    {
        auto* earlier = dyn_cast<cActorDestroyableContainer>(actors[i].get());
        // Only graves and other containers that need an overlay count this death. The loop runs
        // before the new grave is spawned, so that one is not charged for the death that created
        // it.
        if (earlier && earlier->getSideCode() == eSideCode::Container && earlier->needsOverlay())
            earlier->decPlayerDeathCounter();
    }
    // The experience is gone from here on, even if no grave can be placed. Otherwise the grave
    // below carries exactly the same amount.
    progress->spendCurrency(eCurrencyType::Experience, dropped);
    if (!gravePosition)
        return;
    auto* grave = dyn_cast<cActorDestroyableContainer>(spawnActorByTemplate(kGraveTemplate, *gravePosition));
    if (!grave)
        return;
    grave->setResourceCount(dropped);
    grave->setIsGrave(true);
    grave->setNeedsOverlay(true);
    grave->setLevelPlaced(false);
    if (BulletRigidBody* body = grave->getBone())
        body->wake();
}

void cGameWorldFreeRoam::updateWaitResults(float dt)
{
    const float before = mResultsDelay;
    mResultsDelay -= dt;
    // Comparing the values before and after the step starts the flash once, on the frame that
    // crosses 0.5. With dt 0.1, going from 0.55 to 0.45 triggers it and the next frame does not.
    if (before >= 0.5f && mResultsDelay < 0.5f)
        startBlackFlash();
    if (mResultsDelay <= 0.0f)
    {
        // Health is added before the respawn because respawnPlayer copies the vehicle's health
        // into mSavedVehicle.
        if (cActorVehicle* vehicle = getPlayerVehicle(0))
            vehicle->addHp(kRespawnHealth);
        respawnPlayer();
        mPlayState = ePlayState::Running;
        enterVehicle();
        changePanel("garage");
    }
    updateControls(dt);
}

void cGameWorldFreeRoam::respawnPlayer()
{
    cActorVehicle* vehicle = getPlayerVehicle(0);
    if (!vehicle)
        return;
    cVehicleData* record = vehicle->getVehicleData();
    const float spawnHeight = record ? record->mSpawnHeight : 0.0f;
    // Default place, 2 units beside the start position; it is used when no station is near enough.
    // The vehicle's own spawn height is added here and at the stations alike.
    vec3 place(mStartPosition.x + 2.0f, mStartPosition.y + spawnHeight, mStartPosition.z);
    quat orientation(0.0f, 0.0f, 0.0f, 1.0f);

    // Distances are measured from where the vehicle was wrecked, so this must be read before it is
    // moved.
    const vec3 car = vehicle->getPosition();
    float best = kRespawnSearchLimit;
    for (size_t i = 0; i < mRespawnPositions.size(); ++i)
    {
        const vec3& station = mRespawnPositions[i];
        const vec3 d(station.x - car.x, station.y - car.y, station.z - car.z);
        const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        // The nearest station wins, and on a tie the earlier one. For stations at 300, 120 and 120
        // the second is taken. Positions and orientations share an index, so both lists must be
        // filled in step.
        if (distance < best)
        {
            best = distance;
            place = vec3(station.x, station.y + spawnHeight, station.z);
            orientation = mRespawnOrientations[i];
        }
    }

    // Vehicle, health, turret and ammo are recorded before the reset below.
    mSavedVehicle.mVehicleId = vehicle->getVehicleId();
    mSavedVehicle.mHitPoints = vehicle->getHealth();
    mSavedVehicle.mTurretId = vehicle->getWeaponId();
    mSavedVehicle.mTurretValue = vehicle->getAmmo();

    vehicle->setMatrix(place, orientation);
    vehicle->reset();
    vehicle->resumeSounds();
    if (BulletRigidBody* body = vehicle->getBone())
    {
        // The physics body gets the same place and rotation as the actor. If only the actor moved,
        // the two would disagree and the simulation would go on from the wreck.
        btTransform transform;
        transform.setIdentity();
        transform.setOrigin(btVector3(place.x, place.y, place.z));
        transform.setRotation(btQuaternion(orientation.x, orientation.y, orientation.z, orientation.w));
        body->setMatrix(transform);
    }
    vehicle->applyTuning(record, false);
    vehicle->applyChassisTuning();
    // Read after the move, so the next sample starts from the new place and does not include the
    // jump.
    mLastSamplePosition = vehicle->getPosition();
    mHoldVehicle = true;
    mOxygenSeconds = kOxygenSeconds;
}
