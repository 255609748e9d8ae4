#pragma once

#include "Core/gui/widgets/cDockLayout.h"
#include "Core/object/weak_ptr.h"

#include <vector>

/// The overlay of a first-time hint: it dims the whole screen and draws chosen widgets of the screen
/// below once more above the dim, so that they stand out, and lets only chosen widgets take input.
/// The widgets stay where they are in the GUI tree; the overlay only draws them a second time and
/// hands them its events. Everything else below it receives nothing while it is shown.
class cTutorialLayer : public Tovk::cDockLayout
{
public:
    static constexpr float kDimOpacity = 0.6f;
    static constexpr float kDimExtent = 5000.0f; ///< Half the side of the dim quad; covers any screen.

    cTutorialLayer();
    cTutorialLayer(Tovk::eDockLayout::Enum mode, const Tovk::sGuiVec2& designSize);

    /// Adds the overlay to the GUI root above every other child.
    void show();
    /// Draws the widget above the dim; with `receivesEvents` it also takes the overlay's events.
    void addFakeChild(Tovk::cWidget* widget, bool receivesEvents);
    void removeAllFakeChildren();

    void draw(Tovk::cGuiRenderer* renderer) override;
    /// Offers the event to the event widgets, then to the overlay's own handler; always handled.
    bool handleEvent(Tovk::sGuiEvent& event) override;
    /// The overlay has no children of its own: events go straight to handleEvent, also when an
    /// event handler is set, which handleEvent calls only after the highlighted widgets passed.
    bool handleEventHier(Tovk::sGuiEvent& event) override;

    const std::vector<Tovk::weak_ptr<Tovk::cWidget>>& getEventWidgets() const { return mEventWidgets; }
    const std::vector<Tovk::weak_ptr<Tovk::cWidget>>& getDrawnWidgets() const { return mDrawnWidgets; }

private:
    void initDim();

    std::vector<Tovk::weak_ptr<Tovk::cWidget>> mEventWidgets; ///< In order of adding.
    std::vector<Tovk::weak_ptr<Tovk::cWidget>> mDrawnWidgets; ///< In order of adding.
    /// Set while the own handler runs: without a handler set, the toolkit routes that call back here.
    bool mInOwnHandler = false;
};
