/*
 * Puts together the backdrop and titled box that a dialog builds on. The dim and the frame become
 * children of the dialog, while header and title become children of the frame and move with it.
 * The caller adds its own content to the returned frame, which the dialog already holds.
 */
#include "Game/Screens/Dialogs/DialogFrame.h"

#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/widgets/cDockLayout.h"
#include "Core/gui/widgets/cLabel.h"
#include "Core/gui/widgets/cSprite.h"
#include "Core/gui/widgets/cSprite9Patch.h"

namespace
{
constexpr const char* kDialogImage = "images/dialog_box.png";
constexpr const char* kHeaderImage = "images/Dialogue_header.png";
constexpr const char* kTitleFont = "fonts/font_big.fnt";
constexpr float kDimScale = 1000.0f;
constexpr Tovk::sGuiVec2 kDimPosition{160.0f, 240.0f};
constexpr float kDimOpacity = 0.5f;
constexpr long long kDimTag = 999;
constexpr long long kFrameTag = 0;
constexpr Tovk::sGuiVec2 kFramePosition{750.0f, 500.0f};
constexpr int kFrameZ = 10;
constexpr int kTitleZ = 100;
} // namespace

Tovk::cSprite9Patch* AddDialogFrame(Tovk::cDockLayout* dialog, const Tovk::sGuiVec2& size, float opacity,
                                    const char* title)
{
    Tovk::cGuiManager* gui = Tovk::cGuiManager::mSingleton;
    // With no GUI manager there is no white image to ask for, so the sprite is made from null.
    auto* dim = new Tovk::cSprite(gui ? gui->getWhiteImage() : nullptr);
    dim->setScale(kDimScale);
    dim->setPosition(kDimPosition);
    dim->setColor({0.0f, 0.0f, 0.0f});
    dim->setOpacity(kDimOpacity);
    dialog->addChild(dim, 0, kDimTag);

    auto* frame = new Tovk::cSprite9Patch(kDialogImage, size);
    frame->setPosition(kFramePosition);
    frame->setOpacity(opacity);
    // A picture takes no input by itself; the frame must pass events on to its buttons.
    frame->setActive(true);
    dialog->addChild(frame, kFrameZ, kFrameTag);

    auto* header = new Tovk::cSprite(kHeaderImage);
    // The middle of the frame's top edge: a 440 x 400 frame puts it at (220, 400). The title takes
    // the same point, and its z of 100 against 0 keeps it over the header picture.
    header->setPosition({size.x / 2.0f, size.y});
    frame->addChild(header, 0);
    auto* label = new Tovk::cLabel(Tovk::cLocalizedString(title, Tovk::FromFLOC), kTitleFont);
    label->setPosition({size.x / 2.0f, size.y});
    frame->addChild(label, kTitleZ);
    return frame;
}
