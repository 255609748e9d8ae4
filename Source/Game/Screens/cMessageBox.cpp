/*
 * Builds a modal box and reports which of its buttons was pressed. The constructor lays out the
 * dimmer, frame, title and message from a table indexed by box type; the opener then adds buttons,
 * subscribes to mOnFinished and calls show(). A button's id is stored as its widget tag, and the
 * shared press handler turns that tag back into mResult before it raises the event and fades the
 * box out. Buttons should be added before show(), which supplies an "OK" button when it finds no
 * other way out.
 */
#include "Game/Screens/cMessageBox.h"

#include "Core/gui/geometry/sGuiVec4.h"
#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/widgets/cLabel.h"
#include "Core/gui/widgets/cMultiLabel.h"
#include "Core/gui/widgets/cSprite.h"
#include "Core/gui/widgets/cSprite9Patch.h"
#include "Game/Gui/GuiHelpers.h"
#include "Game/Gui/cButtonNormal.h"

namespace
{
constexpr Tovk::sGuiVec2 kDesignSize{1500.0f, 1000.0f};
constexpr const char* kDialogImage = "images/dialog_box.png";
constexpr const char* kHeaderImage = "images/Dialogue_header.png";
constexpr const char* kTitleFont = "fonts/font_big.fnt";
constexpr const char* kCloseImage = "images/button_x.png";
constexpr const char* kOkText = "OK";
constexpr float kDimScale = 1000.0f; ///< The 4 x 4 white image grown over the whole screen.
constexpr Tovk::sGuiVec2 kDimPosition{160.0f, 240.0f};
constexpr float kDimOpacity = 0.5f;
constexpr float kDialogOpacity = 0.7f;
constexpr int kDialogZOrder = 10;
constexpr int kTextZOrder = 100;
constexpr int kButtonZOrder = 1;
constexpr float kCloseTouchExtend = 25.0f;
constexpr float kRowMargin = 0.05f; ///< Of the frame's width, on each side of the button row.

/// The frame and the message's place in it, by box type.
struct sLayout
{
    // Also the basis for the button row and for the close button's corner.
    float width;
    float height;
    Tovk::eMultiLabelAlign::Enum align;
    Tovk::sGuiVec2 anchor;
    float x;        ///< From the frame's left edge.
    float topDrop;  ///< Below the frame's top edge.
    float wrapLess; ///< The wrap width is the frame's width less this.
};

// Indexed by the value of eMessageBoxType, so the rows must keep the enum's order. In the third
// row the text starts at 290 and wraps at 820 - 300 = 520, ending at 810, 10 units short of the
// right edge; the space on the left stays free for the picture.
constexpr sLayout kLayouts[] = {
    {640.0f, 320.0f, Tovk::eMultiLabelAlign::Left, {0.0f, 1.0f}, 20.0f, 50.0f, 40.0f},
    {640.0f, 320.0f, Tovk::eMultiLabelAlign::Center, {0.0f, 0.5f}, 20.0f, 120.0f, 40.0f},
    {820.0f, 320.0f, Tovk::eMultiLabelAlign::Left, {0.0f, 1.0f}, 290.0f, 70.0f, 300.0f},
    {1200.0f, 640.0f, Tovk::eMultiLabelAlign::Center, {0.0f, 1.0f}, 20.0f, 60.0f, 40.0f},
};

const sLayout& layoutOf(eMessageBoxType::Enum type)
{
    // A type outside the table gets the Plain row instead of reading past the end.
    const int index = int(type);
    return index >= 0 && index < int(std::size(kLayouts)) ? kLayouts[index] : kLayouts[0];
}
} // namespace

cMessageBox::cMessageBox(const Tovk::cLocalizedString& title, const Tovk::cLocalizedString& text,
                         eMessageBoxType::Enum type, float, bool closeButton)
    : cDockLayout(Tovk::eDockLayout::FitCenter, kDesignSize, true), mType(type)
{
    // Modal: whatever no button of the box takes ends here.
    setEventHandlerNonManaged(tEventHandler(&Tovk::WidgetEventHandler_ReturnTrue));

    Tovk::cGuiManager* gui = Tovk::cGuiManager::mSingleton;
    // Added at z 0, below the frame's 10, so only what lies behind the box is darkened.
    auto* dim = new Tovk::cSprite(gui ? gui->getWhiteImage() : nullptr);
    dim->setScale(kDimScale);
    dim->setPosition(kDimPosition);
    dim->setColor(Tovk::sGuiColor3f{0.0f, 0.0f, 0.0f});
    dim->setOpacity(kDimOpacity);
    addChild(dim, 0, kDimTag);

    const sLayout& layout = layoutOf(type);
    const float w = layout.width;
    const float h = layout.height;
    mDialog = new Tovk::cSprite9Patch(kDialogImage, {w, h});
    mDialog->setOpacity(kDialogOpacity);
    mDialog->setPosition({kDesignSize.x * 0.5f, kDesignSize.y * 0.5f});
    // A picture takes no input by itself; the frame must pass events on to its buttons.
    mDialog->setActive(true);
    addChild(mDialog, kDialogZOrder, kDialogTag);

    // Header and title share the middle of the frame's top edge; the title's z of 100 against 0
    // keeps it in front of the picture.
    auto* header = new Tovk::cSprite(kHeaderImage);
    header->setPosition({w * 0.5f, h});
    mDialog->addChild(header, 0);

    auto* titleLabel = new Tovk::cLabel(title, kTitleFont);
    titleLabel->setPosition({w * 0.5f, h});
    mDialog->addChild(titleLabel, kTextZOrder);

    auto* message = new Tovk::cMultiLabel(text, w - layout.wrapLess, static_cast<Tovk::cFont*>(nullptr));
    message->setAlignment(layout.align);
    message->setAnchorPoint(layout.anchor);
    // Heights count upwards from the frame's bottom. Plain text has its top at 320 - 50 = 270,
    // while Centered text has its middle at 320 - 120 = 200, because its anchor is halfway up.
    message->setPosition({layout.x, h - layout.topDrop});
    mDialog->addChild(message, kTextZOrder, kMessageTag);

    if (closeButton)
        addCloseButton();
}

cMessageBox::~cMessageBox() = default;

void cMessageBox::addCloseButton()
{
    auto* close = new cButtonNormal(kCloseImage, Tovk::cLocalizedString("", Tovk::FromFLOC));
    close->setTouchExtend({kCloseTouchExtend, kCloseTouchExtend, kCloseTouchExtend, kCloseTouchExtend});
    // On the frame's top right corner; the touch area is widened by 25 on each side. The tag set
    // below reaches the opener as mResult -100, which is kCloseResult.
    close->setPosition({layoutOf(mType).width, layoutOf(mType).height});
    close->setShortcutKey(Tovk::eGuiKey::Back);
    close->mOnPressed.addHandler(this, &cMessageBox::onButtonPressed);
    mDialog->addChild(close, 0, kCloseTag);
}

// The id becomes the button's tag within the frame, where 1 and -100 already belong to the message
// and the close button. The returned pointer lets the opener adjust the button further.
cButtonNormal* cMessageBox::addButton(int id, const Tovk::cLocalizedString& label, int key)
{
    auto* button = new cButtonNormal(label);
    button->mOnPressed.addHandler(this, &cMessageBox::onButtonPressed);
    if (key != Tovk::eGuiKey::None)
        button->setShortcutKey(key);
    mDialog->addChild(button, kButtonZOrder, id);
    mButtons.push_back(button);
    // Every new button narrows the cells, so the earlier ones have to move as well.
    layoutButtons();
    return button;
}

cButtonNormal* cMessageBox::addButton(int id, const Tovk::cLocalizedString& label)
{
    return addButton(id, label, Tovk::eGuiKey::None);
}

void cMessageBox::layoutButtons()
{
    const float w = layoutOf(mType).width;
    // Splits 90% of the width into equal cells and centres a button in each. Two buttons in a 640
    // frame get cells of 288, with centres at 32 + 144 = 176 and 464. The list must not be empty
    // here; addButton() calls this after its push_back.
    const float cell = (1.0f - 2.0f * kRowMargin) * w / float(mButtons.size());
    for (std::size_t i = 0; i < mButtons.size(); ++i)
        mButtons[i]->setPosition({kRowMargin * w + (float(i) + 0.5f) * cell, kButtonRowY});
}

void cMessageBox::show()
{
    // The added button answers to the back key, as the close button does. A box that already has
    // any button is left as it is.
    if (mButtons.empty() && !mDialog->getChildByTag(kCloseTag))
        addButton(kOkId, Tovk::cLocalizedString(kOkText, Tovk::FromFLOC), Tovk::eGuiKey::Back);
    FadeInHier(this, 0.0f, kFadeSeconds, true, -1.0f);
    Tovk::cGuiManager* gui = Tovk::cGuiManager::mSingleton;
    if (Tovk::cWidget* root = gui ? gui->getRootWidget() : nullptr)
        root->addChild(this, kTopZOrder);
}

void cMessageBox::onButtonPressed(Tovk::cButton* button)
{
    // Set before the event is raised, because handlers read the result from the box they are
    // given.
    mResult = int32_t(button->getTag());
    // A handler may drop the opener's last hold on the box; it must outlive the raise.
    const Tovk::shared_ptr<cMessageBox> hold(getUseCount() > 0 ? this : nullptr);
    // Handlers run at once, before the fade-out starts. With a use count of zero the hold above
    // stays null, so releasing it cannot be what frees the box.
    mOnFinished.raiseNow(this);
    FadeOutHier(this, 0.0f, kFadeSeconds, true, true);
}
