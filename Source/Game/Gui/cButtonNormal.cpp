/*
 * Supplies the timer and the touch handling that the game adds to the toolkit's button. Each
 * constructor sets up cButton and then starts a repeating check through startControllerCheck. That
 * check looks up the shortcut button's tile, makes the icon child when it is first needed and from
 * then on only updates its tile and visibility. Touches take a separate path: handleEvent may add
 * a short-lived pointer sprite, then leaves the event to cButton.
 */
#include "Game/Gui/cButtonNormal.h"

#include "Core/gui/actions/GuiTweens.h"
#include "Core/gui/actions/cGuiSequence.h"
#include "Core/gui/widgets/WidgetResources.h"
#include "Core/gui/widgets/cAnimSprite.h"
#include "Core/gui/widgets/cSprite.h"
#include "Core/object/cClassRegistration.h"
#include "Core/shell/ControllerDispatcher.h"

namespace
{
constexpr Tovk::sGuiVec2 kControllerTileSize{32.0f, 32.0f};
constexpr int kAlternateTileOffset = 4;
constexpr int kPointerZOrder = 1;

/// Controller shortcut buttons that have a picture, and their tiles.
struct sControllerTile
{
    int button;
    int tile;
};
constexpr sControllerTile kControllerTiles[] = {
    {shell::eControllerButton::A, 0},
    {shell::eControllerButton::B, 1},
    {shell::eControllerButton::X, 2},
    {shell::eControllerButton::Y, 3},
};
} // namespace

cButtonNormal::cButtonNormal()
{
    startControllerCheck();
}

cButtonNormal::cButtonNormal(const Tovk::cLocalizedString& text) : cButton(kDefaultImage, text, kDefaultFont)
{
    startControllerCheck();
}

cButtonNormal::cButtonNormal(Tovk::cImage* image, const Tovk::cLocalizedString& text)
    : cButton(image, text, Tovk::GuiWidgetFont(kDefaultFont))
{
    startControllerCheck();
}

cButtonNormal::cButtonNormal(const char* image, const Tovk::cLocalizedString& text)
    : cButton(image, text, kDefaultFont)
{
    startControllerCheck();
}

cButtonNormal::cButtonNormal(const char* image, const Tovk::cLocalizedString& text, const char* font)
    : cButton(image, text, font)
{
    startControllerCheck();
}

cButtonNormal::~cButtonNormal() = default;

void cButtonNormal::registerClass()
{
    Reflect::begin();
}

void cButtonNormal::startControllerCheck()
{
    schedule(this, &cButtonNormal::checkController, kControllerCheckSeconds, false);
}

// Searches the table in order; the -1 makes checkController return before it creates an icon.
int cButtonNormal::controllerTile(int controllerButton)
{
    for (const sControllerTile& entry : kControllerTiles)
        if (entry.button == controllerButton)
            return entry.tile;
    return -1;
}

void cButtonNormal::checkController(float)
{
    int tile = controllerTile(getShortcutButton());
    if (tile < 0)
        return;
    // The icon is found again by its tag, so repeated checks reuse one child instead of adding
    // another every half second.
    auto* icon = getChildByTag<Tovk::cAnimSprite>(kControllerIconTag);
    if (!icon)
    {
        icon = new Tovk::cAnimSprite(kControllerImage, kControllerTileSize);
        icon->setPosition({0.0f, getContentSize().y * 0.5f});
        addChild(icon, 0, kControllerIconTag);
    }
    shell::ControllerDispatcher* controllers = shell::ControllerDispatcher::sharedControllerDispatcher();
    // The controller at index 0 picks the picture set. X has tile 2, for example, and becomes tile
    // 6 for the alternate type.
    if (controllers &&
        controllers->getControllerType(controllers->getControllerID(0)) == kAlternateControllerType)
        tile += kAlternateTileOffset;
    icon->setTileIndexInt(tile);
    icon->setVisible(controllers && controllers->getControllerCount() > 0);
}

bool cButtonNormal::handleEvent(Tovk::sGuiEvent& event)
{
    // Floats 1 and 2 of the event are the touch position, converted because isInside works in the
    // button's own space.
    if (event.type == Tovk::eGuiEventType::TouchBegin &&
        isInside(convertToNodeSpace({event.getFloat(1), event.getFloat(2)})))
        flashPointer();
    return cButton::handleEvent(event);
}

void cButtonNormal::flashPointer()
{
    auto* pointer = new Tovk::cSprite(kPointerImage);
    pointer->setPosition({getContentSize().x * 0.5f, getContentSize().y * 0.5f});
    addChild(pointer, kPointerZOrder);
    // The removal must come after the fade in the sequence, or the flash would vanish at once.
    // Each flash is a sprite of its own, so quick touches can overlap.
    pointer->runAction(new Tovk::cGuiSequence(Tovk::GuiLinearTo(kPointerFadeSeconds, getPropertyOpacity(),
                                                                0.0f, Tovk::eGuiEaseFunction::Linear, 0.0f),
                                              new Tovk::cGuiRemove(), nullptr));
}
