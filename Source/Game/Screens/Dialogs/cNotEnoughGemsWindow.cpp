/*
 * Tells the player that gems are short and, given a dock, offers the way to the shop. The dock
 * passed to the constructor decides both the button's caption and what its press means. The
 * outcome is stored in mResult before mOnFinished is raised, so listeners can read it, and the
 * panel changes only after they have run.
 */
#include "Game/Screens/Dialogs/cNotEnoughGemsWindow.h"

#include "Core/gui/geometry/sGuiVec4.h"
#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/widgets/cMultiLabel.h"
#include "Core/gui/widgets/cSprite9Patch.h"
#include "Game/Gui/GuiHelpers.h"
#include "Game/Gui/cButtonNormal.h"
#include "Game/Screens/Dialogs/DialogFrame.h"
#include "Game/World/IPanelDock.h"

using namespace Tovk;

namespace
{
constexpr sGuiVec2 kFrameSize{640.0f, 300.0f};
constexpr float kFrameOpacity = 0.7f;
constexpr const char* kCloseImage = "images/button_x.png";
constexpr float kCloseTouchExtend = 25.0f;
constexpr float kFadeSeconds = 0.2f;

cLocalizedString text(const char* value)
{
    return cLocalizedString(value, FromFLOC);
}
} // namespace

cNotEnoughGemsWindow::cNotEnoughGemsWindow(IPanelDock* dock)
    : cDockLayout(eDockLayout::FitCenter, {1500.0f, 1000.0f}, true), mDock(dock)
{
    setEventHandlerNonManaged(tEventHandler(&WidgetEventHandler_ReturnTrue));
    const float w = kFrameSize.x;
    const float h = kFrameSize.y;
    cSprite9Patch* frame = AddDialogFrame(this, kFrameSize, kFrameOpacity, "NOT ENOUGH GEMS");

    // The wrap width is 640 - 40 = 600, so the text spans x 20 to 620 of the frame.
    auto* message =
        new cMultiLabel(text("BUT YOU CAN BUY FROM THE SHOP"), w - 40.0f, static_cast<cFont*>(nullptr));
    message->setAlignment(eMultiLabelAlign::Center);
    // Its lines are centred across the whole wrap width, which starts 20 in from the frame's edge.
    message->setMaxWidthIsContentWidth(true);
    message->setAnchorPoint({0.0f, 0.5f});
    message->setPosition({20.0f, h - 120.0f});
    frame->addChild(message, 100, kTagMessage);

    auto* close = new cButtonNormal(kCloseImage, text(""));
    close->setTouchExtend({kCloseTouchExtend, kCloseTouchExtend, kCloseTouchExtend, kCloseTouchExtend});
    // On the frame's top right corner, (640, 300).
    close->setPosition({w, h});
    // The controller's back button closes it as the back key does.
    close->setShortcut(eGuiKey::Back, kControllerBack);
    close->mOnPressed.addHandler(this, &cNotEnoughGemsWindow::onButtonPressed);
    frame->addChild(close, 0, kTagClose);

    auto* button = new cButtonNormal(text(dock ? "BUY" : "OK"));
    button->setPosition({w / 2.0f, 50.0f});
    button->mOnPressed.addHandler(this, &cNotEnoughGemsWindow::onButtonPressed);
    frame->addChild(button, 1, kTagButton);
}

cNotEnoughGemsWindow::~cNotEnoughGemsWindow() = default;

void cNotEnoughGemsWindow::show()
{
    FadeInHier(this, 0.0f, kFadeSeconds, true, -1.0f);
    if (cGuiManager* gui = cGuiManager::mSingleton)
        if (cWidget* root = gui->getRootWidget())
            root->addChild(this, kTopZOrder);
}

void cNotEnoughGemsWindow::onButtonPressed(cButton* button)
{
    // The shop needs both the main button and a dock. The close button, a null button or a missing
    // dock all give kClosed.
    mResult = button && button->getTag() == kTagButton && mDock ? kGoToShop : kClosed;
    // Members are still read after the listeners return, so a counted dialog must not be deleted
    // by one of them.
    const shared_ptr<cNotEnoughGemsWindow> hold(getUseCount() > 0 ? this : nullptr);
    FadeOutHier(this, 0.0f, kFadeSeconds, true, true);
    mOnFinished.raiseNow(this);
    // kGoToShop is chosen only when mDock is set, which is why the pointer is not tested again.
    if (mResult == kGoToShop)
        mDock->changePanel(kShopPanel);
}
