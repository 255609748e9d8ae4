/*
 * Shows one set of controls as draggable sprites and carries their places to and from the player's
 * data. addControls reads the stored places into new sprites, each tagged with its control button.
 * Dragging then moves the sprites without telling the panel, so until applyControls reads them
 * back by tag they hold the only copy of the new places. That makes the order matter:
 * applyControls has to run before the sprites are replaced on a switch or fade away on removal.
 * Without user data no sprites are made and nothing is stored.
 */
#include "Game/Screens/Controls/cCustomizeControlsWindow.h"

#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/widgets/cSprite.h"
#include "Game/Data/cUserData.h"
#include "Game/Gui/GuiHelpers.h"
#include "Game/Gui/cButtonNormal.h"
#include "Game/Screens/Controls/cDraggableSprite.h"
#include "Game/World/IPanelDock.h"

#include <span>

using namespace Tovk;

namespace
{
constexpr sGuiVec2 kDesignSize{1500.0f, 1000.0f};
constexpr const char* kPedalImage = "images/pedal.png";
constexpr const char* kPowerupImage = "images/Powerup_bg.png";
constexpr const char* kPowerupIconsImage = "images/Shop_Powerup_icons_no_bg.png";
constexpr const char* kStickImage = "images/stick_base.png";
constexpr const char* kKickImage = "images/Player_Kick.png";
constexpr const char* kBackImage = "images/Back_Button.png";
constexpr const char* kSwitchImage = "images/Button_Settings_252.png";
constexpr float kFadeSeconds = 0.2f;
constexpr float kFadeInDelay = 0.2f;
constexpr float kNoScale = 1.0f;
constexpr int kNoIcon = -1;

/// One control sprite of a set, in the order it is made.
struct sControlSprite
{
    eControlButtons::Enum button;
    const char* image;
    sGuiVec2 tileSize;
    bool offset;
    sGuiVec2 textureOffset; ///< Image pixels, when `offset`.
    // The box kept inside the bounds during a drag, in panel units, so the scale is already worked
    // in: the stick's 320 tile at 0.7 gives 224.
    sGuiVec2 dragSize;
    float scale;
    int icon; ///< The power-up icon's tile drawn on it, kNoIcon for none.
};

// The four pedals share one image, cut into 128 wide tiles by the x offsets 0, 128, 256 and 384.
// The button value becomes the sprite's tag, so a set must not list a button twice.
constexpr sControlSprite kDriveSet[] = {
    {eControlButtons::SteerLeft, kPedalImage, {128, 128}, true, {0, 0}, {128, 128}, kNoScale, kNoIcon},
    {eControlButtons::SteerRight, kPedalImage, {128, 128}, true, {128, 0}, {128, 128}, kNoScale, kNoIcon},
    {eControlButtons::Brake, kPedalImage, {128, 128}, true, {256, 0}, {128, 128}, kNoScale, kNoIcon},
    {eControlButtons::Throttle, kPedalImage, {128, 128}, true, {384, 0}, {128, 128}, kNoScale, kNoIcon},
    {eControlButtons::Powerup, kPowerupImage, {116, 116}, false, {0, 0}, {116, 116}, kNoScale, 1},
    {eControlButtons::VehicleDoor, kPowerupImage, {116, 116}, false, {0, 0}, {116, 116}, kNoScale, kNoIcon},
};

constexpr sControlSprite kWalkSet[] = {
    {eControlButtons::Stick, kStickImage, {320, 320}, false, {0, 0}, {224, 224}, 0.7f, kNoIcon},
    {eControlButtons::Kick, kKickImage, {116, 116}, false, {0, 0}, {116, 116}, kNoScale, kNoIcon},
};

constexpr sGuiVec2 kIconTile{246.0f, 160.0f};
constexpr sGuiVec2 kIconPosition{64.0f, 60.0f};
constexpr float kIconScale = 0.7f;

cLocalizedString text(const char* value)
{
    return cLocalizedString(value, FromFLOC);
}

// Places are kept per scheme, so loading, storing and resetting all ask here which one is in use;
// without user data the answer is Custom.
eControlScheme::Enum currentScheme()
{
    const cUserData* progress = cUserData::mSingleton;
    return progress ? eControlScheme::Enum(progress->getCurrentControlScheme()) : eControlScheme::Custom;
}

// The sprite comes back without a parent and at the white image's own size; the caller scales it
// and passes it to addChild.
cSprite* whiteRectangle(const sGuiColor3f& color, float opacity, const sGuiVec2& anchor, const sGuiVec2& at)
{
    cGuiManager* gui = cGuiManager::mSingleton;
    auto* sprite = new cSprite(gui ? gui->getWhiteImage() : nullptr);
    sprite->setColor(color);
    sprite->setOpacity(opacity);
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(at);
    return sprite;
}
} // namespace

IPanel* cCustomizeControlsWindow::makePanel(IPanelDock& dock)
{
    return new cCustomizeControlsWindow(&dock);
}

cCustomizeControlsWindow::cCustomizeControlsWindow(IPanelDock* dock)
    : cDockLayout(eDockLayout::FitWidth, kDesignSize, true), mDock(dock)
{
    const float x0 = mSafeAreaMin.x;
    const float x1 = mSafeAreaMax.x;
    const float y0 = mSafeAreaMin.y;
    const float y1 = mSafeAreaMax.y;
    if (mDock)
        mDock->setTopInfoPanelVisible(false);
    setEventHandlerNonManaged(tEventHandler(&WidgetEventHandler_ReturnTrue));

    cSprite* backdrop = whiteRectangle({0.5f, 0.5f, 0.5f}, 0.2f, {0.0f, 0.0f}, {10.0f, 10.0f});
    const sGuiVec2 white = backdrop->getContentSize();
    // Dividing the wanted size by the image's size gives the scale: an image 4 wide would need
    // 1480 / 4 = 370. An empty size would mean dividing by zero, so the scale is then left alone.
    if (white.x > 0.0f && white.y > 0.0f)
        backdrop->setScaleXY({1480.0f / white.x, (y1 - y0 - 80.0f) / white.y});
    addChild(backdrop, 0);
    // Where the drive's own widgets stand; a control may still be put there.
    cSprite* left = whiteRectangle({1.0f, 0.0f, 0.0f}, 0.3f, {0.0f, 0.0f}, {x0 + 10.0f, y1 - 510.0f});
    left->setScaleXY({60.0f, 110.0f});
    addChild(left, 0);
    cSprite* bottom = whiteRectangle({1.0f, 0.0f, 0.0f}, 0.3f, {0.5f, 0.0f}, {750.0f, 10.0f});
    bottom->setScaleXY({150.0f, 65.0f});
    addChild(bottom, 0);

    auto* back = new cButtonNormal(kBackImage, text(""));
    back->setPosition({80.0f, y1 - 70.0f});
    // The controller's back button leaves as the back key does.
    back->setShortcut(eGuiKey::Back, kControllerBack);
    back->mOnPressed.addHandler(this, &cCustomizeControlsWindow::onButtonPressed);
    addChild(back, 1, kTagBack);

    auto* setSwitch = new cButtonNormal(kSwitchImage, text(mDriveControls ? "DRIVE" : "WALK"));
    setSwitch->setAnchorPoint({1.0f, 1.0f});
    setSwitch->setPosition({x1 - 200.0f, y1});
    setSwitch->mOnPressed.addHandler(this, &cCustomizeControlsWindow::onButtonPressed);
    addChild(setSwitch, 1, kTagSwitch);

    auto* reset = new cButtonNormal(text("RESET"));
    reset->setAnchorPoint({1.0f, 1.0f});
    reset->setPosition({x1, y1});
    reset->mOnPressed.addHandler(this, &cCustomizeControlsWindow::onButtonPressed);
    addChild(reset, 1, kTagReset);

    addControls();

    // The panel puts itself into the tree, so the caller of makePanel does not have to; without a
    // GUI manager or a root widget it stays without a parent.
    if (cGuiManager* gui = cGuiManager::mSingleton)
        if (cWidget* root = gui->getRootWidget())
            root->addChild(this, kPanelZ);
    FadeInHier(this, kFadeInDelay, kFadeSeconds, true, -1.0f);
}

cCustomizeControlsWindow::~cCustomizeControlsWindow() = default;

void cCustomizeControlsWindow::addControls()
{
    // Clears the tags of both sets, because after a switch the sprites still on the panel belong
    // to the set that is no longer shown.
    for (int b = 0; b < eControlButtons::Count; ++b)
        removeChildByTag(kTagFirstControl + b);
    const cUserData* progress = cUserData::mSingleton;
    if (!progress)
        return;
    // The top 60 units below the safe area's edge stay free. With that edge at 1000 the height is
    // 940, so the centre of a 128 high control can be dragged between y 64 and 876.
    const sGuiRectangle bounds{0.0f, 0.0f, kDesignSize.x, mSafeAreaMax.y - 60.0f};
    const eControlScheme::Enum scheme = currentScheme();
    for (const sControlSprite& control : mDriveControls ? std::span<const sControlSprite>(kDriveSet)
                                                        : std::span<const sControlSprite>(kWalkSet))
    {
        const vec2 at = progress->getControlButtonPosition(scheme, control.button);
        // A control whose stored x is negative gets no sprite; the negated test also skips NaN.
        // applyControls finds no tag for it and so leaves its stored place untouched.
        if (!(at.x >= 0.0f))
            continue;
        auto* sprite = new cDraggableSprite(control.image, control.tileSize, bounds, control.dragSize);
        if (control.offset)
            sprite->setUVOffset(control.textureOffset);
        if (control.scale != kNoScale)
            sprite->setScale(control.scale);
        if (control.icon != kNoIcon)
        {
            auto* icon = new cAnimSprite(kPowerupIconsImage, kIconTile);
            icon->setTileIndexInt(control.icon);
            icon->setPosition(kIconPosition);
            icon->setScale(kIconScale);
            // As a child of the control the icon follows every drag, and its position is relative
            // to the sprite, not the panel.
            sprite->addChild(icon, 0);
        }
        addChild(sprite, 1, kTagFirstControl + control.button);
        sprite->setPosition({at.x, at.y});
    }
}

void cCustomizeControlsWindow::applyControls()
{
    cUserData* progress = cUserData::mSingleton;
    if (!progress)
        return;
    const eControlScheme::Enum scheme = currentScheme();
    // Goes by the tags present, not by mDriveControls, so it stores whichever set the sprites
    // belong to and leaves the other set's places as they were.
    for (int b = 0; b < eControlButtons::Count; ++b)
        if (cWidget* sprite = getChildByTag(kTagFirstControl + b))
        {
            const sGuiVec2 at = sprite->getPosition();
            progress->setControlButtonPosition(scheme, eControlButtons::Enum(b), vec2(at.x, at.y));
        }
}

void cCustomizeControlsWindow::resetShownSet()
{
    cUserData* progress = cUserData::mSingleton;
    if (!progress)
        return;
    const eControlScheme::Enum scheme = currentScheme();
    // The stored places change first and the sprites are then moved to them, so drags of this set
    // that were not yet stored are dropped.
    progress->resetControlScheme(scheme,
                                 mDriveControls ? eControlSchemeReset::Lower : eControlSchemeReset::Upper);
    for (int b = 0; b < eControlButtons::Count; ++b)
        if (cWidget* sprite = getChildByTag(kTagFirstControl + b))
        {
            const vec2 at = progress->getControlButtonPosition(scheme, eControlButtons::Enum(b));
            sprite->setPosition({at.x, at.y});
        }
}

void cCustomizeControlsWindow::onButtonPressed(cButton* button)
{
    switch (button ? button->getTag() : -1)
    {
    case kTagSwitch:
        mDriveControls = !mDriveControls;
        button->setText(text(mDriveControls ? "DRIVE" : "WALK"));
        // Must come before addControls, which removes the old sprites and would lose their unsaved
        // moves. The flag has already flipped, but applyControls does not look at it and still
        // stores the set being left.
        applyControls();
        addControls();
        break;
    case kTagReset:
        resetShownSet();
        break;
    case kTagBack:
        if (mDock)
            mDock->back();
        break;
    default:
        break;
    }
}

// Shows the top info panel that the constructor hid, and stores the places before the fade-out
// starts, while the sprites are still children. Once mDock is null, a press on Back during the
// fade does nothing.
void cCustomizeControlsWindow::onRemove()
{
    if (mDock)
        mDock->setTopInfoPanelVisible(true);
    applyControls();
    // The host may go while the panel fades out, as a drive's world does under its garage.
    mDock = nullptr;
    FadeOutHier(this, 0.0f, kFadeSeconds, true, true);
}
