/*
 * Links a spot in the level to another free-roam map through a HUD icon and a panel. create reads
 * whether the target is unlocked, and updateUI retries makeOverlay until the icon exists. activate
 * builds the panel under the HUD dock, deactivate starts a short countdown, and update runs that
 * countdown and takes the panel down. Panel and tutorial are held by weak pointers, so every use
 * tests get() first. mTargetUnlocked decides what the panel shows and what its button does, and it
 * changes on a purchase or when update sees the user data unlock the map.
 */
#include "Game/Actors/Portals/cActorPortal.h"

#include "Core/gui/text/cLocalizedString.h"
#include "Core/gui/widgets/cDockLayout.h"
#include "Core/gui/widgets/cLabel.h"
#include "Core/gui/widgets/cMultiLabel.h"
#include "Core/gui/widgets/cSprite.h"
#include "Core/gui/widgets/cSprite9Patch.h"
#include "Core/gui/widgets/eWidgetFlags.h"
#include "Core/object/cClassRegistration.h"
#include "Core/world/cGameWorld.h"
#include "Game/Actors/Portals/PortalTutorial.h"
#include "Game/App/cApplication.h"
#include "Game/Data/cGameData.h"
#include "Game/Data/cUserData.h"
#include "Game/Data/sMapData.h"
#include "Game/Gui/cButtonNormal.h"
#include "Game/Screens/Dialogs/cNotEnoughGemsWindow.h"
#include "Game/Screens/cTutorialLayer.h"
#include "Game/World/cGameWorldFreeRoam.h"

#include <algorithm>

using namespace Tovk;

namespace
{
constexpr const char* kDialogImage = "images/dialog_box.png";
constexpr const char* kButtonImage = "images/Button_238_tall.png";
constexpr const char* kTutorialText = "STOP IN THE GREEN CIRCLE TO #05FF32TRAVEL TO OTHER AREAS!#FFFFFF";
constexpr float kTutorialTextWidth = 550.0f;
constexpr float kTutorialTextY = 370.0f;
constexpr float kPanelOpacity = 0.7f;
constexpr sGuiColor3f kLockedColour{1.0f, 0.16862746f, 0.20784314f};
constexpr sGuiColor3f kWhite{1.0f, 1.0f, 1.0f};
constexpr sGuiVec2 kLockedTextOffset{0.0f, 20.0f};

constexpr const char* kDifficultyNames[] = {"#00D922EASY", "#FF6A00MEDIUM", "#FF4635HARD", "#FF47E3INSANE"};

const char* difficultyName(int difficulty)
{
    // An index outside 0 to 3 reads as the first name, so both -1 and 4 give EASY and the table is
    // never overrun.
    return difficulty >= 0 && difficulty < 4 ? kDifficultyNames[difficulty] : kDifficultyNames[0];
}

cLocalizedString unlockRule(const sMapData& map)
{
    switch (map.mUnlockType)
    {
    case eMapUnlockType::Level:
        return LocalizedStringPrintf("Requires player #FF4935level %d#FFFFFF to unlock for #00D92EFREE.",
                                     map.mUnlockValue);
    case eMapUnlockType::VehicleTier:
        return LocalizedStringPrintf("Get a #00D92ETier %d vehicle#FFFFFF to unlock this map.",
                                     map.mUnlockValue);
    case eMapUnlockType::Percent:
    // An unlock type without a case of its own gets the percent text, so the label is never left
    // without a rule.
    default:
        return LocalizedStringPrintf("Reach #00D92E%d%%#FFFFFF progress to unlock for #00D92EFREE.",
                                     map.mUnlockValue);
    }
}

cMultiLabel* addMultiLabel(cWidget* parent, const cLocalizedString& text, float width, sGuiVec2 anchor,
                           sGuiVec2 position, int z, long long tag)
{
    auto* label = new cMultiLabel(text, width, static_cast<cFont*>(nullptr));
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    parent->addChild(label, z, tag);
    return label;
}

cGameWorldFreeRoam* freeRoam(cGameWorld* world)
{
    // Null for a null world or one of another type; activate and onButtonPressed both leave early
    // on that.
    return dynamic_cast<cGameWorldFreeRoam*>(world);
}
} // namespace

void cActorPortal::registerClass()
{
    cAttributes action;
    action.flags = cAttributes::kActorScript | cAttributes::kActorAction;
    Reflect::begin();
    Reflect::property("MapId", &cActorPortal::getMapId, &cActorPortal::setMapId);
    Reflect::action("activate", &cActorPortal::activate, action);
    Reflect::action("deactivate", &cActorPortal::deactivate, action);
}

cActorPortal::cActorPortal()
{
    mRenderFileName = kEditorModel;
}

cActorPortal::~cActorPortal() = default;

sMapData* cActorPortal::targetMap() const
{
    // The default id of -1 means that no target was set. Callers must expect null for it, and also
    // when the game data does not exist yet.
    cGameData* data = cGameData::mSingleton;
    return data && mMapId >= 0 ? data->getMapByID(mMapId) : nullptr;
}

void cActorPortal::create(cGameWorld* world)
{
    cActorVirtualObject::create(world);
    cUserData* user = cUserData::mSingleton;
    // Without user data the target counts as locked; update keeps asking and corrects this later.
    mTargetUnlocked = user && user->isFreeroamMapUnlocked(mMapId);
    makeOverlay();
}

void cActorPortal::makeOverlay()
{
    sMapData* map = targetMap();
    // The icon test makes repeated calls harmless, which matters because updateUI calls this every
    // time.
    if (!map || !mWorld || mOverlay.getIcon())
        return;
    // The level's actors are made before the HUD they show on: then the first GUI update makes it.
    mOverlay.create(mWorld, map->mOverlayIcon.c_str());
    cUserData* user = cUserData::mSingleton;
    // A locked target shows a bare icon. Its name is added later, by update or by the purchase.
    if (mOverlay.getIcon() && mTargetUnlocked && user)
        addOverlayName(*map, user->isNewFreeroamMap(mMapId));
}

void cActorPortal::addOverlayName(const sMapData& map, bool isNew)
{
    mOverlay.addName(map.mKey.c_str(), isNew);
    if (isNew)
        mOverlay.mEdgeTracking = true;
}

void cActorPortal::destroy()
{
    // The tutorial was shown against the panel and its button, so it goes before the panel. Both
    // go before the base teardown because removeTutorial still reads mWorld.
    mOverlay.destroy();
    removeTutorial();
    removePanel();
    cActorVirtualObject::destroy();
}

void cActorPortal::update(float dt)
{
    cActorVirtualObject::update(dt);
    // A timer of 0 means that no close is pending. With 0.1 s set and steps of 0.04 s it runs
    // 0.06, 0.02, -0.02, so the third update removes the panel.
    if (mPanel.get() && mPanelCloseTimer > 0.0f)
    {
        mPanelCloseTimer -= dt;
        if (mPanelCloseTimer <= 0.0f)
            removePanel();
    }
    cUserData* user = cUserData::mSingleton;
    // Catches an unlock made somewhere other than this panel. The flag is set at once, so the name
    // is added a single time and the user data is no longer asked.
    if (!mTargetUnlocked && user && user->isFreeroamMapUnlocked(mMapId))
    {
        mTargetUnlocked = true;
        if (sMapData* map = targetMap())
            addOverlayName(*map, true);
    }
}

void cActorPortal::updateUI(float)
{
    makeOverlay();
    mOverlay.update(mPosition, mWorld);
}

void cActorPortal::activate(int, const void*)
{
    cGameWorldFreeRoam* world = freeRoam(mWorld);
    sMapData* map = targetMap();
    // A panel that is still up is not built a second time, and none opens while a challenge runs.
    if (mPanel.get() || !world || world->getRunningChallenge() || !map)
        return;
    cDockLayout* layer = world->getHudDock();
    cUserData* user = cUserData::mSingleton;
    if (!layer || !user)
        return;

    // deactivate sets the timer even when no panel is up. A leftover value would close the new
    // panel almost at once.
    mPanelCloseTimer = 0.0f;
    auto* panel = new cWidget();
    panel->setPosition({layer->mSafeAreaMax.x * 0.5f, 0.0f});
    layer->addChild(panel, kPanelZ, kTagPanel);
    mPanel = panel;

    auto* box = new cSprite9Patch(kDialogImage, {800.0f, 350.0f});
    // 175 is half the box's height of 350, so a box anchored at its centre rests its edge on the
    // panel root's origin.
    box->setPosition({0.0f, 175.0f});
    box->setOpacity(kPanelOpacity);
    box->setActive(true);
    panel->addChild(box, 0, kTagBox);

    // The bonus is a fraction: 0.25 shows as +25%. The cast drops any remainder, and a negative
    // bonus shows as 0.
    const int bonus = std::max(0, static_cast<int>(map->mBonusXp * 100.0f));
    addMultiLabel(box, LocalizedStringPrintf("BONUS \x02 #FF9A23+%d%%", bonus), 400.0f, {0.0f, 0.5f},
                  {317.0f, 306.0f}, 2, kTagBonus);
    addMultiLabel(box, LocalizedStringPrintf("DIFFICULTY: %s", difficultyName(map->mMapDifficulty)), 400.0f,
                  {0.0f, 0.5f}, {317.0f, 255.0f}, 2, kTagDifficulty);

    auto* picture = new cSprite(map->mIcon.c_str());
    picture->setPosition({152.0f, 212.0f});
    box->addChild(picture, 0);
    // Passing the key through "%s" keeps a percent sign inside it from being read as a format.
    auto* name = new cLabel(LocalizedStringPrintf("%s", map->mKey.c_str()), static_cast<cFont*>(nullptr));
    name->setPosition({123.0f, 208.0f});
    box->addChild(name, 1);

    auto* progress = new cLabel(LocalizedStringPrintf("progress %d%%", user->getFreeroamMapProgress(mMapId)),
                                static_cast<cFont*>(nullptr));
    progress->setAnchorPoint({0.5f, 0.5f});
    progress->setPosition({155.0f, 132.0f});
    progress->setScale(0.7f);
    box->addChild(progress, 2, kTagProgress);

    auto* button = new cButtonNormal(kButtonImage, cLocalizedString(""));
    button->setPosition({154.0f, 57.0f});
    // The handler refers to this portal, which is one reason why destroy has to remove the panel.
    button->mOnPressed.addHandler(this, &cActorPortal::onButtonPressed);
    box->addChild(button, 1, kTagButton);

    if (!mTargetUnlocked)
    {
        // The progress label is overwritten after it was built with a percentage, since a locked
        // map shows its state there instead. The tutorial is skipped as well, because its text
        // speaks of travelling.
        buildLockedPart(*map, box, button);
        progress->setText(cLocalizedString("LOCKED"));
        progress->setColor(kLockedColour);
        return;
    }
    button->setText(cLocalizedString("TRAVEL"));
    cMultiLabel* unlocked = addMultiLabel(box, cLocalizedString("#00D92EUNLOCKED"), 450.0f, {0.0f, 0.5f},
                                          {319.0f, 140.0f}, 0, kTagUnlockRule);
    unlocked->setScale(0.9f);
    // Shown until bit 5 (value 32) is set in the user's tutorial flags, and not while an earlier
    // layer is still alive.
    if (!(user->getTutorialFlags() & kTutorialFlag) && !mTutorialLayer.get())
        mTutorialLayer =
            PortalTutorial::show(*world, panel, button, kTutorialText, kTutorialTextWidth, kTutorialTextY);
}

void cActorPortal::buildLockedPart(const sMapData& map, cWidget* box, cButton* button)
{
    button->setText(cLocalizedString("Unlock"));
    button->setTextOffset(kLockedTextOffset);
    auto* price = new cLabel(LocalizedStringPrintf("\x01%d", map.mUnlockPrice), static_cast<cFont*>(nullptr));
    price->setPosition({111.0f, 40.0f});
    // The price hangs on the button under its own tag so that the purchase can find and remove it
    // without rebuilding the panel.
    button->addChild(price, 1, kTagPriceLabel);
    cMultiLabel* rule =
        addMultiLabel(box, unlockRule(map), 500.0f, {0.0f, 0.5f}, {319.0f, 140.0f}, 0, kTagUnlockRule);
    rule->setScale(0.9f);
}

void cActorPortal::deactivate(int, const void*)
{
    // The panel itself stays for now; update removes it when the time has run out. The tutorial
    // goes immediately.
    mPanelCloseTimer = kCloseSeconds;
    removeTutorial();
}

void cActorPortal::onButtonPressed(cButton* button)
{
    cGameWorldFreeRoam* world = freeRoam(mWorld);
    cUserData* user = cUserData::mSingleton;
    sMapData* map = targetMap();
    if (!world || !user || !map || !button)
        return;
    // The hint counts as seen only when the button is pressed while it is up. Leaving the circle
    // removes it through deactivate without setting the flag, so it returns on the next visit.
    if (mTutorialLayer.get())
    {
        removeTutorial();
        user->setTutorialFlags(user->getTutorialFlags() | kTutorialFlag);
    }
    if (mTargetUnlocked)
    {
        world->enterPortal(mMapId);
        return;
    }
    // The gems are taken before anything is unlocked. When the payment fails, the map, the flag
    // and the panel stay as they were.
    if (!user->spendCurrency(eCurrencyType::Gems, map->mUnlockPrice))
    {
        auto* window = new cNotEnoughGemsWindow(world);
        window->show();
        return;
    }
    user->unlockFreeroamMap(mMapId);
    // Set here as well as in the user data; otherwise update would find the map unlocked and add
    // the name again.
    mTargetUnlocked = true;
    addOverlayName(*map, true);
    // The open panel is turned into its unlocked form in place, so the next press of the same
    // button takes the travel branch above.
    button->setText(cLocalizedString("TRAVEL"));
    button->setTextOffset({0.0f, 0.0f});
    button->removeChildByTag(kTagPriceLabel);
    // activate made the button a child of the box, so its parent is where the progress label is
    // found by tag.
    if (cWidget* box = button->getParent())
        if (auto* progress = box->getChildByTag<cLabel>(kTagProgress))
        {
            progress->setColor(kWhite);
            progress->setText(cLocalizedString("progress 0%"));
        }
    if (cApplication* application = cApplication::mSingleton)
        application->saveConfig(true);
}

void cActorPortal::removePanel()
{
    // The HUD may already have dropped the panel, in which case there is nothing to detach and
    // only the fields are reset.
    if (cWidget* panel = mPanel.get())
        panel->removeFromParent();
    mPanel = nullptr;
    mPanelCloseTimer = 0.0f;
}

void cActorPortal::removeTutorial()
{
    cTutorialLayer* layer = mTutorialLayer.get();
    if (!layer)
        return;
    PortalTutorial::hide(dynamic_cast<cGameWorldApocalypse*>(mWorld), layer);
    // activate tests this pointer before it shows the hint, so it is cleared to let a later panel
    // show it again.
    mTutorialLayer = nullptr;
}
