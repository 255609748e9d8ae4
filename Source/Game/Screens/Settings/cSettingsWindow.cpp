/*
 * Builds the settings form and applies a change as soon as the player makes it, with no confirm
 * step. Sliders and buttons share two handlers that tell the controls apart by tag; these write to
 * the configuration, the application or the user data and correct the caption where a button shows
 * a state. Withdrawing the ad consent is the exception, as it passes through a message box whose
 * answer comes back later. Closing the panel saves the configuration before the dock is dropped
 * and the fade begins.
 */
#include "Game/Screens/Settings/cSettingsWindow.h"

#include "Core/audio/cAudioEngine.h"
#include "Core/files/cConfig.h"
#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/manager/sGuiEvent.h"
#include "Core/gui/widgets/cLabel.h"
#include "Core/gui/widgets/cMultiLabel.h"
#include "Core/gui/widgets/cSlider.h"
#include "Core/gui/widgets/cSprite.h"
#include "Core/gui/widgets/cSprite9Patch.h"
#include "Core/render/cRenderRoot.h"
#include "Core/shell/Director.h"
#include "Game/App/cApplication.h"
#include "Game/Data/cUserData.h"
#include "Game/Gui/GuiHelpers.h"
#include "Game/Gui/cButtonNormal.h"
#include "Game/Lightmap/cLightmapper.h"
#include "Game/Screens/Dialogs/cConsentWindow.h"
#include "Game/Screens/cMessageBox.h"
#include "Game/Services/cDeviceAndSystem.h"
#include "Game/Services/cSocialGaming.h"
#include "Game/States/cGSBase.h"
#include "Game/States/cGSSplash.h"
#include "Game/World/IPanelDock.h"
#include "r3d-bgfx/r3d.h"

#include <algorithm>

using namespace Tovk;

// Indexed by the detail level, which is clamped to kDetailLevels - 1 before use, so kDetailLevels
// must not exceed the four names here.
const char* const detailNames[4] = {"LOW", "MEDIUM", "HIGH", "ULTRA"};
// Static, so the windows of this class share it and it holds what the last one constructed has
// written.
std::string cSettingsWindow::mBackPanelName;

namespace
{
constexpr sGuiVec2 kDesignSize{1500.0f, 1000.0f};
constexpr const char* kBackImage = "images/Back_Button.png";
constexpr const char* kFrameImage = "images/dialog_box.png";
constexpr const char* kHeaderImage = "images/Dialogue_header.png";
constexpr const char* kTitleFont = "fonts/font_big.fnt";
constexpr const char* kSoundBarImage = "images/garage/sound_bar.png";
constexpr const char* kRowButtonImage = "images/Button_Settings_252.png";
constexpr const char* kCustomizeImage = "images/Button_300.png";
constexpr const char* kCreditsImage = "images/button_228.png";
constexpr const char* kServicesImage = "images/Button_112.png";
constexpr const char* kServicesIcon = "images/Game_Services_Icon.png";
constexpr const char* kConsentImage = "images/Button_238_tall.png";
constexpr const char* kFirstSocialImage = "images/button_facebook.png";
constexpr const char* kSecondSocialImage = "images/button_twitter.png";
constexpr const char* kMainMenu = "mainmenu";
constexpr const char* kCreditsPanel = "credits";
constexpr const char* kControlsPanel = "customizecontrols";
constexpr sGuiRectangle kSliderBase{0.0f, 65.0f, 285.0f, 65.0f};
constexpr sGuiRectangle kSliderFill{0.0f, 0.0f, 285.0f, 65.0f};
constexpr float kLabelX = 680.0f;
constexpr float kControlX = 860.0f;
constexpr float kFadeSeconds = 0.2f;
constexpr int kControllerBack = 2;
constexpr int kPipelineResource = 8;
constexpr int kShaderResource = 6;

cLocalizedString text(const char* value)
{
    return cLocalizedString(value, FromFLOC);
}

// May be null, so callers test the result or fall back to a default.
cConfig* settings()
{
    return cConfig::mSingleton;
}

// Zero is both the start value and the end of the walk. The successor is asked for after the
// resource itself has been unloaded, so the walk relies on the unload keeping that id in the list.
void unloadResourcesOf(int type)
{
    // The renderer's resources exist only once the renderer does.
    if (!cRenderRoot::mSingleton)
        return;
    for (int res = r3dGetNextResource(type, 0); res != 0; res = r3dGetNextResource(type, res))
        if (r3dIsResLoaded(res))
            r3dUnloadResource(res);
}
} // namespace

IPanel* cSettingsWindow::makePanel(IPanelDock& dock)
{
    // A dock that is not a cGSBase is taken as a drive. The flag decides both the back target and
    // whether the back button shows.
    const bool inGame = dynamic_cast<cGSBase*>(&dock) == nullptr;
    auto* panel = new cSettingsWindow(&dock, inGame);
    // In game the top bar is hidden under the full-screen panel, so the panel offers its own way back.
    panel->setBackButtonVisible(inGame);
    return panel;
}

cSettingsWindow::cSettingsWindow(IPanelDock* dock, bool inGame)
    : cDockLayout(eDockLayout::FitCenter, kDesignSize, true), mDock(dock)
{
    // An empty name marks the in-game case, and getOnBackPanelName() turns it into null.
    mBackPanelName = inGame ? "" : kMainMenu;
    const cApplication* app = cApplication::mSingleton;
    const bool consent = app && app->needsAdConsent();
    // Height of the first row, from which the others hang. With consent the rows run from 730 down
    // to 300, otherwise from 680 to 250; the 50 units gained, in a frame 80 taller, make room for
    // the withdraw button at y 200.
    const float r = consent ? 730.0f : 680.0f;
    const float y0 = mSafeAreaMin.y;
    const float y1 = mSafeAreaMax.y;
    const float x1 = mSafeAreaMax.x;

    auto* back = new cButtonNormal(kBackImage, text(""));
    back->setShortcut(eGuiKey::Back, kControllerBack);
    back->setAnchorPoint({0.0f, 1.0f});
    back->setPosition({40.0f, y1 - 40.0f});
    back->setVisible(false);
    back->mOnPressed.addHandler(this, &cSettingsWindow::onButtonPressed);
    addChild(back, 1, kTagBack);

    auto* frame = new cSprite9Patch(kFrameImage, {640.0f, consent ? 800.0f : 720.0f});
    frame->setOpacity(0.7f);
    frame->setPosition({750.0f, 430.0f});
    addChild(frame, 0);
    const sGuiVec2 size = frame->getContentSize();
    // Header and title are children of the frame and share its top edge; z 100 keeps the title
    // above the header at z 1.
    auto* header = new cSprite(kHeaderImage);
    header->setPosition({size.x / 2.0f, size.y});
    frame->addChild(header, 1);
    auto* title = new cLabel(text("SETTINGS"), kTitleFont);
    title->setPosition({size.x / 2.0f, size.y});
    frame->addChild(title, 100);

    // Captions without a tag of their own pass -1. The two sliders stand 10 units higher than
    // their captions.
    addRowLabel("SOUND", r, -1);
    addVolumeSlider(kKeyFxVolume, r + 10.0f, kTagSound);
    addRowLabel("MUSIC", r - 82.0f, -1);
    addVolumeSlider(kKeyMusicVolume, r - 72.0f, kTagMusic);
    addRowLabel("GFX DETAIL", r - 164.0f, kTagDetailLabel);
    // The stored level may lie outside the names, so it is clamped: with four levels, 7 shows as
    // ULTRA. Without an application the row shows level 0, LOW.
    const int detail = std::clamp(app ? app->mLevelOfDetail : 0, 0, kDetailLevels - 1);
    addRowButton(detailNames[detail], r - 164.0f, kTagDetail);
    addRowLabel("POWER SAVE", r - 256.0f, -1);
    // A nonzero value counts as on; a missing key or configuration reads as off.
    const bool powerSave = settings() && settings()->getInt(kKeyPowerSaveMode, 0) != 0;
    addRowButton(powerSave ? "ON" : "OFF", r - 256.0f, kTagPowerSave);
    addRowLabel("CLOUD SYNC", r - 338.0f, -1);
    addRowButton(app && app->isCloudSaveEnabled() ? "ON" : "OFF", r - 338.0f, kTagCloud);
    addRowLabel("CONTROLS", r - 430.0f, -1);

    auto* customize = new cButtonNormal(kCustomizeImage, text("CUSTOMIZE"));
    customize->setStateEnabled(eWidgetFlags::Focusable, false);
    customize->setPosition({kControlX, r - 430.0f});
    customize->mOnPressed.addHandler(this, &cSettingsWindow::onButtonPressed);
    addChild(customize, 1, kTagCustomize);

    auto* credits = new cButtonNormal(kCreditsImage, text("CREDITS"));
    credits->setPosition(consent ? sGuiVec2{590.0f, 100.0f} : sGuiVec2{570.0f, 130.0f});
    credits->mOnPressed.addHandler(this, &cSettingsWindow::onButtonPressed);
    addChild(credits, 1, kTagCredits);

    cGuiManager* gui = cGuiManager::mSingleton;
    auto* services = new cButtonNormal(kServicesImage, text(""));
    services->setPosition(consent ? sGuiVec2{860.0f, 100.0f} : sGuiVec2{980.0f, 130.0f});
    services->mOnPressed.addHandler(this, &cSettingsWindow::onButtonPressed);
    addChild(services, 0, kTagGameServices);
    auto* icon = new cSprite(kServicesIcon);
    // Relative to the button it sits in, so half the button's content size centres the icon.
    icon->setPosition({services->getContentSize().x / 2.0f, services->getContentSize().y / 2.0f});
    services->addChild(icon, 1);

    if (consent)
    {
        auto* withdraw = new cButtonNormal(kConsentImage, text("WITHDRAW"));
        // The second line of the caption is a label of its own. The button's text moves up by 20
        // and the label sits 15 below the middle, so the two words stand one above the other.
        withdraw->setTextOffset({0.0f, 20.0f});
        withdraw->setPosition({860.0f, 200.0f});
        withdraw->mOnPressed.addHandler(this, &cSettingsWindow::onButtonPressed);
        addChild(withdraw, 1, kTagConsent);
        auto* line = new cLabel(text("CONSENT"), static_cast<cFont*>(nullptr));
        line->setScale(0.95f);
        const sGuiVec2 button = withdraw->getContentSize();
        line->setPosition({button.x / 2.0f + 4.0f, button.y / 2.0f - 15.0f});
        withdraw->addChild(line, 1);
    }

    // The buttons are anchored at their lower right corner, so x is the right edge: 26 and 150 in
    // from the safe area, which puts them 124 apart.
    const struct
    {
        const char* image;
        float x;
        long long tag;
    } socials[] = {{kFirstSocialImage, x1 - 26.0f, kTagFirstSocial},
                   {kSecondSocialImage, x1 - 150.0f, kTagSecondSocial}};
    for (const auto& social : socials)
    {
        auto* button = new cButtonNormal(social.image, text(""));
        button->setAnchorPoint({1.0f, 0.0f});
        button->setPosition({social.x, y0 + 22.0f});
        button->mOnPressed.addHandler(this, &cSettingsWindow::onButtonPressed);
        addChild(button, 1, social.tag);
    }

    setEventHandler(this, &cSettingsWindow::eventHandler);
    // Follows the creation of the controls, so that the fade finds the whole form in place.
    FadeInHier(this, 0.1f, 0.2f, true, -1.0f);
    if (cWidget* root = gui ? gui->getRootWidget() : nullptr)
        root->addChild(this, kPanelZ);
}

cSettingsWindow::~cSettingsWindow() = default;

void cSettingsWindow::addRowLabel(const char* value, float y, long long tag)
{
    // The cast names the cFont* overload, as a bare nullptr could just as well stand for a font
    // file name.
    auto* label = new cLabel(text(value), static_cast<cFont*>(nullptr));
    // Anchored at the right edge, so captions of different lengths all end at x 680, next to the
    // controls at 860.
    label->setAnchorPoint({1.0f, 0.5f});
    label->setPosition({kLabelX, y});
    addChild(label, 0, tag);
}

cSlider* cSettingsWindow::addVolumeSlider(const char* key, float y, long long tag)
{
    auto* slider = new cSlider(kSoundBarImage, kSliderBase, kSliderFill, eSliderType::Fill);
    slider->setBaseBorder(2.0f);
    // Set before the handlers are attached, so the initial value is not reported to
    // onSliderChanged() as a change by the player. A missing setting means full volume, 1.0.
    slider->setValue(settings() ? settings()->getFloat(key, 1.0f) : 1.0f);
    slider->setPosition({kControlX, y});
    // A change and the end of a change go to the same handler; running it again for one value
    // merely stores and applies that value once more.
    slider->mOnValueChanged.addHandler(this, &cSettingsWindow::onSliderChanged);
    slider->mOnChangeEnded.addHandler(this, &cSettingsWindow::onSliderChanged);
    addChild(slider, 0, tag);
    return slider;
}

void cSettingsWindow::addRowButton(const char* caption, float y, long long tag)
{
    auto* button = new cButtonNormal(kRowButtonImage, text(caption));
    button->setPosition({kControlX, y});
    button->mOnPressed.addHandler(this, &cSettingsWindow::onButtonPressed);
    addChild(button, 0, tag);
}

// Looks among the panel's own children, where addRowButton() puts the rows. A tag with no button
// behind it is ignored.
void cSettingsWindow::setButtonText(long long tag, const char* value)
{
    if (auto* button = getChildByTag<cButton>(tag))
        button->setText(text(value));
}

// The pointer belongs to the shared static string, so it holds until another cSettingsWindow is
// constructed; a caller that needs the name longer has to copy it.
const char* cSettingsWindow::getOnBackPanelName()
{
    return mBackPanelName.empty() ? nullptr : mBackPanelName.c_str();
}

void cSettingsWindow::setBackButtonVisible(bool visible)
{
    if (cWidget* back = getChildByTag(kTagBack))
        back->setVisible(visible);
}

// Leads to the same mDock->back() as the back button, without asking whether that button is
// visible. Without a dock the press is returned as not handled.
bool cSettingsWindow::eventHandler(cWidget*, sGuiEvent& event)
{
    if (event.type != eGuiEventType::ControllerButtonDown || event.getInt(1) != kControllerBack || !mDock)
        return false;
    mDock->back();
    return true;
}

// Stores the value under the key of the slider and hands it to the audio engine, so a change is
// heard at once. Configuration and engine are tested apart, so either works without the other.
void cSettingsWindow::onSliderChanged(cSlider* slider)
{
    cAudioEngine* audio = cAudioEngine::mSingleton;
    const float value = slider ? slider->getValue() : 0.0f;
    switch (slider ? slider->getTag() : -1)
    {
    case kTagSound:
        if (settings())
            settings()->setFloat(kKeyFxVolume, value);
        if (audio)
            audio->setSoundSourceVolume(value);
        break;
    case kTagMusic:
        if (settings())
            settings()->setFloat(kKeyMusicVolume, value);
        if (audio)
            audio->setMusicVolume(value);
        break;
    default:
        break;
    }
}

void cSettingsWindow::onButtonPressed(cButton* button)
{
    cApplication* app = cApplication::mSingleton;
    // A null button is treated as tag -1, the value used for captions that have no tag of their
    // own.
    switch (button ? button->getTag() : -1)
    {
    case kTagBack:
        if (mDock)
            mDock->back();
        break;
    case kTagCredits:
        if (mDock)
            mDock->changePanel(kCreditsPanel);
        break;
    case kTagCustomize:
        if (mDock)
            mDock->changePanel(kControlsPanel);
        break;
    case kTagCloud:
    {
        // Read before the switch, so the caption below is chosen from the old state: enabled
        // before the press means OFF after it.
        const bool enabled = app && app->isCloudSaveEnabled();
        if (cUserData* progress = cUserData::mSingleton)
            progress->setCloudEnabled(!enabled);
        setButtonText(kTagCloud, enabled ? "OFF" : "ON");
        break;
    }
    case kTagFirstSocial:
    case kTagSecondSocial:
        if (cDeviceAndSystem* device = cDeviceAndSystem::mSingleton)
            device->openURL(button->getTag() == kTagFirstSocial ? kFirstSocialPage : kSecondSocialPage, false,
                            fastdelegate::FastDelegate0<>());
        break;
    case kTagPowerSave:
        togglePowerSave();
        break;
    case kTagDetail:
        stepDetail();
        break;
    case kTagGameServices:
        if (cSocialGaming* social = cSocialGaming::mSingleton)
            social->showDashboard(eSGScreen::Achievements);
        break;
    case kTagConsent:
        askWithdrawConsent();
        break;
    default:
        break;
    }
}

void cSettingsWindow::togglePowerSave()
{
    cConfig* config = settings();
    // Turns the stored setting round: 0 or a missing key becomes 1, and a nonzero value becomes 0.
    const bool on = !(config && config->getInt(kKeyPowerSaveMode, 0) != 0);
    if (config)
        config->setInt(kKeyPowerSaveMode, on ? 1 : 0);
    setButtonText(kTagPowerSave, on ? "ON" : "OFF");
    // Applied to the running director as well, so that the new frame interval holds without a
    // restart.
    if (shell::Director* director = shell::Director::sharedDirector())
        director->setAnimationInterval(on ? cApplication::kPowerSaveFrameInterval
                                          : cApplication::kFrameInterval);
}

// Moves to the next detail level and applies it to the running game. The order matters: the flag
// is written first, then the level is set up, and the resources are unloaded at the end.
void cSettingsWindow::stepDetail()
{
    cApplication* app = cApplication::mSingleton;
    if (!app)
        return;
    // Clamped before the step, so a stored level out of range still leads to a valid one. With
    // four levels 1 gives 2, 3 wraps to 0, and 7 is first cut to 3 and then also gives 0.
    const int level = (std::clamp(app->mLevelOfDetail, 0, kDetailLevels - 1) + 1) % kDetailLevels;
    setButtonText(kTagDetail, detailNames[level]);
    // Written first: should the new detail bring the device down, the next start comes up safe.
    app->writeSafeModeFlag();
    // Set before setupLevelOfDetail(), which is not handed the level.
    app->mLevelOfDetail = level;
    app->setupLevelOfDetail(false);
    // The shadow strength hangs on the detail level, so the lightmapper has to be told of the
    // change too.
    if (cLightmapper* lightmapper = cLightmapper::mSingleton)
        lightmapper->setShadowStrength(cGSSplash::shadowStrengthForDetail(level));
    // Comes after the new detail is set up, so that what is loaded from here on is loaded under
    // it. Pipelines go before the shaders they are built on.
    unloadResourcesOf(kPipelineResource);
    unloadResourcesOf(kShaderResource);
}

// Changes nothing itself: the consent stands until onMessageBoxFinished() sees kConsentYes.
void cSettingsWindow::askWithdrawConsent()
{
    auto* box = new cMessageBox(text("WITHDRAW CONSENT?"),
                                text("You have currently given your consent to Velmora's disclosure of the "
                                     "advertising ID of your device to "
                                     "advertising network companies for the purpose of serving targeted "
                                     "advertisements in the game based "
                                     "on your personal preferences."),
                                eMessageBoxType::Large, 0.0f, true);
    box->addButton(kConsentYes, text("YES"));
    // The Back key and the controller's back button both answer NO, so backing out of the box
    // keeps the consent.
    if (cButtonNormal* no = box->addButton(kConsentNo, text("NO"), eGuiKey::Back))
        no->setShortcut(eGuiKey::Back, kControllerBack);
    // These texts go straight into the frame of the box and take their width from it: a frame 900
    // wide gives the note 740 and the question 840. Without a frame the box still opens, with
    // these texts left out.
    if (cSprite9Patch* frame = box->getDialog())
    {
        const float w = frame->getContentSize().x;
        auto* note =
            new cMultiLabel(text("Please note that if you withdraw your consent, your user license to use "
                                 "the App will cease automatically."),
                            w - 160.0f, static_cast<cFont*>(nullptr));
        note->setAlignment(eMultiLabelAlign::Center);
        note->setColor({0.8f, 0.8f, 0.8f});
        note->setPosition({w / 2.0f, 260.0f});
        frame->addChild(note, 1);
        auto* question = new cMultiLabel(text("Are you sure you want to withdraw your consent?"), w - 60.0f,
                                         static_cast<cFont*>(nullptr));
        question->setPosition({w / 2.0f, 145.0f});
        frame->addChild(question, 1);
    }
    // Attached before show(), so that the answer finds its handler.
    box->mOnFinished.addHandler(this, &cSettingsWindow::onMessageBoxFinished);
    box->show();
}

// A null box, a NO or another result ends here and leaves the consent as it was.
void cSettingsWindow::onMessageBoxFinished(cMessageBox* box)
{
    if (!box || box->mResult != kConsentYes)
        return;
    auto* window = new cConsentWindow();
    window->show();
    // Recorded and saved without waiting for an answer in the consent window, so the withdrawal
    // holds even if the game is quit while that window is open.
    if (cUserData* progress = cUserData::mSingleton)
        progress->setAdConsent(false);
    if (cApplication* app = cApplication::mSingleton)
        app->saveConfig(true);
}

// The slider and row button handlers do not call saveConfig() themselves, so closing the panel is
// the point at which their changes are passed on to be saved.
void cSettingsWindow::onRemove()
{
    if (cApplication* app = cApplication::mSingleton)
        app->saveConfig(true);
    // The host may go while the panel fades out, as a drive's world does under its garage.
    mDock = nullptr;
    FadeOutHier(this, 0.0f, kFadeSeconds, true, true);
}
