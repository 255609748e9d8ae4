#pragma once

#include "Core/gui/widgets/cDockLayout.h"
#include "Game/States/IPanel.h"

#include <string>

namespace Tovk
{
class cButton;
class cCheckbox;
class cSlider;
class cWidget;
} // namespace Tovk

class IPanelDock;
class cMessageBox;

/// The names of the four levels of detail, lowest first.
extern const char* const detailNames[4];

/// The settings: sound and music volume, graphics detail, power save, cloud sync, the controls editor,
/// the credits, the game-services dashboard, the withdrawal of advertising consent where consent is
/// asked, and the maker's two social pages. Every change takes effect at once; the whole state is
/// saved when the panel goes. Lives in the GUI tree.
class cSettingsWindow : public IPanel, public Tovk::cDockLayout
{
public:
    static constexpr const char* kPanelName = "settings";

    static constexpr long long kTagCredits = 2;
    static constexpr long long kTagSound = 3;
    static constexpr long long kTagMusic = 4;
    static constexpr long long kTagCustomize = 5;
    static constexpr long long kTagCloud = 6;
    static constexpr long long kTagFirstSocial = 7;
    static constexpr long long kTagSecondSocial = 8;
    static constexpr long long kTagPowerSave = 9;
    static constexpr long long kTagDetail = 10;
    static constexpr long long kTagDetailLabel = 11;
    static constexpr long long kTagGameServices = 12;
    static constexpr long long kTagConsent = 13;
    static constexpr long long kTagBack = 14;
    static constexpr int kConsentYes = 13;
    static constexpr int kConsentNo = 0;
    static constexpr int kPanelZ = 50;
    static constexpr int kDetailLevels = 4;

    static constexpr const char* kKeyFxVolume = "FxVolume";
    static constexpr const char* kKeyMusicVolume = "MusicVolume";
    static constexpr const char* kKeyPowerSaveMode = "PowerSaveMode";
    static constexpr const char* kFirstSocialPage = "https://www.facebook.com/dusktrailrun";
    static constexpr const char* kSecondSocialPage = "https://twitter.com/dusktrailrun";

    /// The panel back leads to: "mainmenu" from the base scene, none in game; kept from the last
    /// settings panel made.
    static std::string mBackPanelName;

    cSettingsWindow(IPanelDock* dock, bool inGame);
    ~cSettingsWindow() override;

    /// The panel factory of the panel hosts: in game when the host is not the base scene, where the
    /// panel's own back button shows.
    static IPanel* makePanel(IPanelDock& dock);

    const char* getOnBackPanelName() override;
    void onBackAction() override {}
    void onRemove() override;

    void setBackButtonVisible(bool visible);
    void onSliderChanged(Tovk::cSlider* slider);
    void onButtonPressed(Tovk::cButton* button);
    void onMessageBoxFinished(cMessageBox* box);
    void onCheckboxChanged(Tovk::cCheckbox*) {}
    /// The controller's back button leaves the panel.
    bool eventHandler(Tovk::cWidget* widget, Tovk::sGuiEvent& event);

private:
    void addRowLabel(const char* text, float y, long long tag);
    Tovk::cSlider* addVolumeSlider(const char* key, float y, long long tag);
    void addRowButton(const char* caption, float y, long long tag);
    void setButtonText(long long tag, const char* text);
    void togglePowerSave();
    void stepDetail();
    void askWithdrawConsent();

    IPanelDock* mDock = nullptr;
};
