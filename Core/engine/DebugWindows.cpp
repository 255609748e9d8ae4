/*
 * Builds simple message windows and timed notifications out of GUI widgets and hangs them on the
 * root widget. newWindow() makes the window and stores the handler, addButton() adds choices to
 * it, and a press or a dismissing tap calls the handler before the window is removed.
 * Notifications take no input: each one is queued behind the last by time and removes itself
 * through an action sequence.
 */
#include "Core/engine/DebugWindows.h"

#include "Core/engine/cTimer.h"
#include "Core/gui/actions/GuiTweens.h"
#include "Core/gui/actions/cGuiFiniteTimeAction.h"
#include "Core/gui/actions/cGuiSequence.h"
#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/text/cLocalizedString.h"
#include "Core/gui/widgets/cButton.h"
#include "Core/gui/widgets/cDockLayout.h"
#include "Core/gui/widgets/cLabel.h"
#include "Core/gui/widgets/cSprite.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace Tovk
{

namespace
{

constexpr sGuiColor3f kPanelTint{0.5f, 0.5f, 0.5f};
constexpr float kPanelScaleX = 150.0f; ///< Of the white image, for the centred panel.
constexpr float kPanelScaleY = 110.0f;
constexpr float kTextInset = 40.0f; ///< From the bar's outer edge to the text's centre.
constexpr float kCentredTextY = 440.0f;
constexpr float kDismissTextY = 50.0f;
constexpr sGuiVec4 kButtonTouchExtend{20.0f, 20.0f, 15.0f, 15.0f};
constexpr sGuiVec2 kNotificationBarScale{200.0f, 4.0f};
constexpr float kNotificationY = 560.0f;     ///< Text centre in the notification's design space.
constexpr float kNotificationBarGap = 14.0f; ///< From the text's centre down to the bar's centre.
constexpr int kTextSize = 4096;

// One handler serves all windows: newWindow() replaces it, so a button on an older window that is
// still open reports to the newest handler.
fastdelegate::FastDelegate1<int> gButtonHandler;
// Holds the second at which the latest notification appears, not the first free one. Starting at 0
// lets the first notification show at once.
unsigned long long gNextNotificationTime = 0; ///< Unix seconds.

cLabel* makeLabel(const char* text, const sGuiVec2& position)
{
    cLabel* label = new cLabel(cLocalizedString(text ? text : "", FromFLOC), DebugWindows::kFont);
    label->setPosition(position);
    return label;
}

bool dismissOnTouch(cWidget* window, sGuiEvent& event)
{
    if (event.type != eGuiEventType::TouchBegin)
        return false;
    // The handler may itself take the window out of the tree; this reference keeps it alive for
    // the removal below.
    const shared_ptr<cWidget> hold(window);
    // A tap reports 0, the same value as a button added with id 0.
    if (gButtonHandler)
        gButtonHandler(0);
    window->removeFromParent();
    return true;
}

void onButtonPressed(cButton* button)
{
    // Taken before the handler runs, for the handler may close the window and with it the last
    // other reference.
    const shared_ptr<cWidget> window(button->getParent());
    if (gButtonHandler)
        gButtonHandler(static_cast<int>(button->getTag()));
    if (window)
        window->removeFromParent();
}

void addToRoot(cWidget* widget)
{
    cGuiManager* gui = cGuiManager::mSingleton;
    if (gui && gui->getRootWidget())
        gui->getRootWidget()->addChild(widget, cWidget::kTopZOrder);
}

} // namespace

cDockLayout* newWindow(const char* text, eWindowType::Enum type,
                       const fastdelegate::FastDelegate1<int>& handler)
{
    using namespace DebugWindows;
    gButtonHandler = handler;
    cDockLayout* window = new cDockLayout(eDockLayout::FitCenter, {kWindowWidth, kWindowHeight}, true);
    addToRoot(window);

    cGuiManager* gui = cGuiManager::mSingleton;
    cSprite* panel = new cSprite(gui ? gui->getWhiteImage() : nullptr);
    panel->setColor(kPanelTint);
    float textY = kCentredTextY;
    if (type == eWindowType::Top || type == eWindowType::Bottom)
    {
        // A bar a layout wide along the edge; the text sits on it, inside the window.
        const bool top = type == eWindowType::Top;
        // Anchoring the bar by its outer edge keeps it flush with the window's edge whatever its
        // scale. Y grows upwards, so the top edge is at kWindowHeight.
        panel->setAnchorPoint({0.5f, top ? 1.0f : 0.0f});
        panel->setPosition({kWindowWidth * 0.5f, top ? kWindowHeight : 0.0f});
        panel->setScaleXY({kWindowWidth / 4.0f, kWindowHeight / 32.0f});
        textY = top ? kWindowHeight - kTextInset : kTextInset;
    }
    else
    {
        panel->setPosition({kWindowWidth * 0.5f, kWindowHeight * 0.5f});
        panel->setScaleXY({kPanelScaleX, kPanelScaleY});
    }
    window->addChild(panel, 0);
    window->addChild(makeLabel(text, {kWindowWidth * 0.5f, textY}), 1);

    if (type == eWindowType::TapToDismiss)
    {
        window->addChild(makeLabel("Tap to dismiss", {kWindowWidth * 0.5f, kDismissTextY}), 1);
        // Only this type closes on a touch; the others stay until a button is pressed or
        // destroyWindow() is called.
        window->setEventHandlerNonManaged(cWidget::tEventHandler(&dismissOnTouch));
    }
    return window;
}

// The window pointer is cast to a widget unchecked, so it must really be one; null is ignored. The
// id travels as the child's tag, which onButtonPressed() reads back for the handler.
void addButton(void* window, int id, const char* text)
{
    using namespace DebugWindows;
    cWidget* parent = static_cast<cWidget*>(window);
    if (!parent)
        return;
    // The buttons already there decide the row: the first sits at kFirstButtonY and the third two
    // spacings lower. Labels and the panel are children too, so only buttons are counted.
    int buttons = 0;
    for (const cWidget::sChild& child : parent->getChildren())
        if (dyn_cast<cButton>(child.widget.get()))
            ++buttons;

    cButton* button =
        new cButton(static_cast<const char*>(nullptr), cLocalizedString(text ? text : "", FromFLOC), kFont);
    button->setPosition({kWindowWidth * 0.5f, kFirstButtonY - kButtonSpacing * static_cast<float>(buttons)});
    const float height = button->getContentSize().y;
    // Shrinks a tall button and never enlarges a small one: at twice the allowed height the scale
    // is 0.5.
    if (height > kButtonMaxHeight)
        button->setScale(kButtonMaxHeight / height);
    button->setTouchExtend(kButtonTouchExtend);
    button->mOnPressed.addNonManagedHandler(cEvent<cButton*>::tDelegate(&onButtonPressed));
    parent->addChild(button, 1, id);
}

// Closes the window without calling the handler.
void destroyWindow(void* window)
{
    if (window)
        static_cast<cWidget*>(window)->removeFromParent();
}

void addNotification(const char* format, ...)
{
    using namespace DebugWindows;
    char text[kTextSize];
    va_list args;
    va_start(args, format);
    // Longer text is cut to 4095 characters and the terminator.
    std::vsnprintf(text, sizeof(text), format ? format : "", args);
    va_end(args);

    const long long now = cTimer::getUnixTime();
    // Signed, because the differences below go negative when the last notification lies on the
    // other side of now.
    const long long next = static_cast<long long>(gNextNotificationTime);
    // After a quiet spell longer than the grace time the delay is 0; otherwise the notification
    // comes one spacing after the previous one. With a spacing of 2 seconds, three calls in second
    // 100 after such a spell get delays of 0, 2 and 4.
    const long long delay = now - next > kNotificationGrace ? 0 : next - now + kNotificationSpacing;
    gNextNotificationTime = static_cast<unsigned long long>(now + delay);

    cDockLayout* toast =
        new cDockLayout(eDockLayout::FitCenter, {kNotificationWidth, kNotificationHeight}, true);
    // The toast joins the tree at once but hidden; the sequence below shows it when its delay is
    // over.
    toast->setVisible(false);
    cGuiManager* gui = cGuiManager::mSingleton;
    cSprite* bar = new cSprite(gui ? gui->getWhiteImage() : nullptr);
    bar->setScaleXY(kNotificationBarScale);
    bar->setPosition({kNotificationWidth * 0.5f, kNotificationY - kNotificationBarGap});
    toast->addChild(bar, 0);
    toast->addChild(makeLabel(text, {kNotificationWidth * 0.5f, kNotificationY}), 1);
    addToRoot(toast);
    toast->runAction(new cGuiSequence(
        new cGuiDelay(static_cast<float>(delay)), GuiSet(cWidget::getPropertyVisible(), true),
        new cGuiDelay(kNotificationSeconds), new cGuiRemove(), static_cast<cGuiFiniteTimeAction*>(nullptr)));
}

} // namespace Tovk
