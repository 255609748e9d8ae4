/*
 * Puts a modal progress indicator over the GUI: a dimmed screen, a turning spinner and, if wanted,
 * a BACK button that appears after a delay. The caller's tag ties it together, marking both the
 * layer under the root and the button, so that hiding by tag and pressing BACK remove the same
 * layer. Widgets are handed to their parents through addChild and no pointer is kept here.
 */
#include "Game/App/cApplication.h"

#include "Core/gui/actions/GuiTweens.h"
#include "Core/gui/actions/cGuiFiniteTimeAction.h"
#include "Core/gui/actions/cGuiRepeat.h"
#include "Core/gui/actions/cGuiSequence.h"
#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/text/cLocalizedString.h"
#include "Core/gui/widgets/cButton.h"
#include "Core/gui/widgets/cDockLayout.h"
#include "Core/gui/widgets/cSprite.h"
#include "Game/Gui/cButtonNormal.h"

#include <climits>

namespace
{
// The indicator's own design space, centred in the safe area.
constexpr Tovk::sGuiVec2 kIndicatorSize{480.0f, 320.0f};
constexpr int kIndicatorZOrder = INT_MAX; ///< Above everything else under the root.
// Tags of the layer's children, separate from the caller's tag on the layer itself.
constexpr long long kDimTag = 999;
constexpr long long kSpinnerTag = 1001;
// Four units times 1000 make 4000 a side, over eight times the 480-unit design width, so the
// dimming also covers the screen outside the centred layer.
constexpr float kDimScale = 1000.0f; ///< The 4 x 4 white image grown over the whole screen.
constexpr float kDimOpacity = 0.5f;
constexpr Tovk::sGuiVec2 kDimPosition{160.0f, 240.0f};
constexpr const char* kSpinnerImage = "images/progress_indicator.png";
constexpr Tovk::sGuiVec2 kSpinnerPosition{240.0f, 160.0f};
constexpr float kSpinnerScale = 0.7f;
// Half a turn in 0.3 seconds makes a full turn every 0.6 seconds.
constexpr float kSpinnerTurn = 3.14159f; ///< Radians per turn step.
constexpr float kSpinnerTurnTime = 0.3f; ///< Seconds per turn step.
constexpr Tovk::sGuiVec2 kBackPosition{240.0f, 100.0f};
constexpr float kBackScale = 0.5f;
constexpr const char* kBackText = "BACK";

/// The indicator's BACK button: the game's standard button.
Tovk::cButton* makeBackButton()
{
    return new cButtonNormal(Tovk::cLocalizedString(kBackText, Tovk::FromFLOC));
}
} // namespace

// A negative backDelay leaves out the BACK button, so only hideProgressIndicator can then end the
// indicator. Without a GUI root nothing is shown.
void cApplication::showProgressIndicator(int tag, float backDelay)
{
    Tovk::cGuiManager* gui = Tovk::cGuiManager::mSingleton;
    Tovk::cWidget* root = gui ? gui->getRootWidget() : nullptr;
    if (!root)
        return;
    auto* layer = new Tovk::cDockLayout(Tovk::eDockLayout::FitCenter, kIndicatorSize, true);
    root->addChild(layer, kIndicatorZOrder, tag);
    layer->setEventHandler(this, &cApplication::handleIndicatorEvent);

    auto* dim = new Tovk::cSprite(gui->getWhiteImage());
    dim->setScale(kDimScale);
    dim->setColor(Tovk::sGuiColor3f{0.0f, 0.0f, 0.0f});
    dim->setOpacity(kDimOpacity);
    dim->setPosition(kDimPosition);
    layer->addChild(dim, 0, kDimTag);

    auto* spinner = new Tovk::cSprite(kSpinnerImage);
    spinner->setPosition(kSpinnerPosition);
    spinner->setScale(kSpinnerScale);
    // Each repeat adds half a turn to the current angle, and the linear easing keeps the speed
    // even, so no jerk shows where the repeats meet.
    spinner->runAction(
        new Tovk::cGuiRepeatForever(Tovk::GuiLinearBy(kSpinnerTurnTime, Tovk::cWidget::getPropertyRotation(),
                                                      kSpinnerTurn, Tovk::eGuiEaseFunction::Linear, 0.0f)));
    layer->addChild(spinner, 0, kSpinnerTag);

    if (backDelay < 0.0f)
        return;
    Tovk::cButton* back = makeBackButton();
    back->setPosition(kBackPosition);
    back->setScale(kBackScale);
    // Starts hidden; the sequence waits for backDelay, then sets the visible property. For the
    // store page that is 15 seconds.
    back->setVisible(false);
    // The null pointer ends the variable list of actions and has to stay last.
    back->runAction(new Tovk::cGuiSequence(new Tovk::cGuiDelay(backDelay),
                                           Tovk::GuiSet(Tovk::cWidget::getPropertyVisible(), true), nullptr));
    back->mOnPressed.addHandler(this, &cApplication::onIndicatorBack);
    // Gets the layer's tag, not one of its own, because onIndicatorBack reads it to know which
    // indicator to remove.
    layer->addChild(back, 0, tag);
}

void cApplication::hideProgressIndicator(int tag)
{
    Tovk::cGuiManager* gui = Tovk::cGuiManager::mSingleton;
    // Looks under the root, where the layer was added. Removing it takes the dimming, the spinner
    // and the button along.
    if (Tovk::cWidget* root = gui ? gui->getRootWidget() : nullptr)
        root->removeChildByTag(tag);
}

bool cApplication::handleIndicatorEvent(Tovk::cWidget*, Tovk::sGuiEvent&)
{
    // Modal: nothing under the indicator takes input while it is up.
    return true;
}

void cApplication::onIndicatorBack(Tovk::cButton* button)
{
    hideProgressIndicator(static_cast<int>(button->getTag()));
}
