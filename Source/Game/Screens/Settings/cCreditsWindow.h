#pragma once

#include "Core/gui/widgets/cDockLayout.h"
#include "Game/States/IPanel.h"

namespace Tovk
{
class cButton;
class cScrollArea;
class cWidget;
} // namespace Tovk

class IPanelDock;

/// The credits: the makers, the libraries the game is built on and the thanks scroll up by themselves
/// and start again from the top; a finger may hold and drag them. A touch in the lower-right corner
/// makes the version label blink once and sends the achievements to the game services. Back leads to
/// the settings. Lives in the GUI tree.
class cCreditsWindow : public IPanel, public Tovk::cDockLayout
{
public:
    static constexpr const char* kPanelName = "credits";
    static constexpr const char* kBackPanelName = "settings";

    static constexpr long long kTagScrollArea = 1;
    static constexpr long long kTagVersion = 2;
    static constexpr long long kTagBack = 3;
    static constexpr int kPanelZ = 50;
    static constexpr float kScrollSpeed = 70.0f; ///< Design units per second.
    static constexpr float kContentHeight = 1800.0f;
    static constexpr float kContentTail = 400.0f; ///< Of the content height, never scrolled to.

    explicit cCreditsWindow(IPanelDock* dock);
    ~cCreditsWindow() override;

    /// The panel factory of the panel hosts; in game the panel's own back button shows.
    static IPanel* makePanel(IPanelDock& dock);

    const char* getOnBackPanelName() override { return kBackPanelName; }
    void onRemove() override;

    void setBackButtonVisible(bool visible);
    void onButtonPressed(Tovk::cButton* button);
    /// The automatic scroll; every frame.
    void update(float dt);
    /// The version gesture in the lower-right corner.
    bool eventHandler(Tovk::cWidget* widget, Tovk::sGuiEvent& event);

    Tovk::cScrollArea* getScrollArea() const;
    /// The view's position at the top of the credits, where they start again.
    float topPosition() const;
    /// The view's position past the end of the credits.
    float endPosition() const;
    bool isVersionShown() const { return mVersionShown; }

private:
    void addCredits(Tovk::cScrollArea* area);

    IPanelDock* mDock = nullptr;
    bool mVersionShown = false; ///< The version gesture has been used.
};
