#pragma once

#include "Core/gui/widgets/cDockLayout.h"
#include "Game/States/IPanel.h"

namespace Tovk
{
class cButton;
} // namespace Tovk

class IPanelDock;

/// The controls editor: the on-screen controls of driving ("DRIVE") or of walking ("WALK") as sprites
/// the player drags to new places, a switch between the two sets and a reset of the set shown. The
/// places go to the player's progress when the set is switched and when the panel goes; the drive
/// builds its controls from there. Back leads to the settings. Lives in the GUI tree.
class cCustomizeControlsWindow : public IPanel, public Tovk::cDockLayout
{
public:
    static constexpr const char* kPanelName = "customizecontrols";
    static constexpr const char* kBackPanelName = "settings";
    static constexpr long long kTagFirstControl = 100; ///< 100 + the control button, up to 111.
    static constexpr long long kTagSwitch = 113;
    static constexpr long long kTagReset = 114;
    static constexpr long long kTagBack = 115;
    static constexpr int kPanelZ = 50;
    static constexpr int kControllerBack = 2;

    explicit cCustomizeControlsWindow(IPanelDock* dock);
    ~cCustomizeControlsWindow() override;

    /// The panel factory of the panel hosts.
    static IPanel* makePanel(IPanelDock& dock);

    const char* getOnBackPanelName() override { return kBackPanelName; }
    void onRemove() override;

    void onButtonPressed(Tovk::cButton* button);
    /// Builds the sprites of the set shown at their stored places.
    void addControls();
    /// Stores the place of every control sprite on the panel.
    void applyControls();

    bool isDriveSetShown() const { return mDriveControls; }

private:
    void resetShownSet();

    IPanelDock* mDock = nullptr; ///< The host; may be null.
    bool mDriveControls = true;  ///< The driving set is shown, else the walking set.
};
