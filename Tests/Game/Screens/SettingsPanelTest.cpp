// The settings and credits panels on the real GUI manager: volumes and toggles take effect and are
// written to the settings store, the detail button's round of four levels, where back leads from the
// base scene and in game, the saving on the way out, the consent row, and the credits' scroll loop
// and version gesture.

#include "PanelDockFixture.h"
#include "ScreensRig.h"

#include "Core/audio/cAudioEngine.h"
#include "Core/files/cConfig.h"
#include "Core/files/cFileManager.h"
#include "Core/gui/manager/sGuiEvent.h"
#include "Core/gui/widgets/cScrollArea.h"
#include "Core/gui/widgets/cSlider.h"
#include "Core/shell/Director.h"
#include "Game/App/cApplication.h"
#include "Game/Gui/cButtonNormal.h"
#include "Game/Screens/Settings/cCreditsWindow.h"
#include "Game/Screens/Settings/cSettingsWindow.h"

namespace
{

using screenstest::ScreensRig;
using screenstest::SelectingDock;

// Drives the settings and credits panels by raising their buttons directly or by pushing touches
// and keys, then checks the effect outside the panel: in the config store, the application, the
// audio engine, the director, the player's progress or the dock's record. The panels are handed
// only the dock; the store and the application are found by the panels themselves, so the fixture
// must have made both before a panel opens. Pushed events need a run() before their effect is
// checked, while raised buttons act at once. The credits tests reuse the same fixture and add
// helpers for opening and touching.
class SettingsPanel : public ScreensRig
{
protected:
    void SetUp() override
    {
        ScreensRig::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        // Pictures that the base rig does not serve. They share one size and one grey, so nothing
        // here may depend on their real proportions.
        for (const char* name :
             {"images/garage/sound_bar.png", "images/Button_Settings_252.png", "images/Button_300.png",
              "images/button_228.png", "images/Button_112.png", "images/Game_Services_Icon.png",
              "images/button_facebook.png", "images/button_twitter.png", "images/velmora_games_da_team.png"})
            servePicture(name, 200, 100, {120, 120, 120, 255}, 3);
        // The tests use this object both to plant values before a panel opens and to read back
        // what the panel wrote.
        config = std::make_unique<Tovk::cConfig>("settings-config.dat", "settings");
    }

    void TearDown() override
    {
        // The base teardown removes the widgets, so the store goes only afterwards and is still
        // there for a panel that reaches for it while being destroyed.
        ScreensRig::TearDown();
        config.reset();
    }

    // The 0.4 seconds let the panel come in before a test touches it or reads positions.
    cSettingsWindow* openSettings(bool inGame)
    {
        auto* settings = new cSettingsWindow(&dock, inGame);
        run(0.4f);
        return settings;
    }

    static cButtonNormal* button(Tovk::cWidget* panel, long long tag)
    {
        return panel->getChildByTag<cButtonNormal>(tag);
    }

    // Holds the detail level that the panel reads and changes, though it is never passed to the
    // panel.
    cApplication application;
    std::unique_ptr<Tovk::cConfig> config;
    // Hides the RecordingDock of the same name in ScreensRig, so &dock here means the one that can
    // count calls.
    SelectingDock dock;
};

TEST_F(SettingsPanel, VolumesFollowTheSlidersIntoTheStore)
{
    // Made before the panel so that a moved slider has an engine to reach; its volume is read back
    // at the end.
    Tovk::cAudioEngine audio;
    // Only the music key is planted, so the sound slider shows what a missing key gives.
    config->setFloat(cSettingsWindow::kKeyMusicVolume, 0.6f);
    cSettingsWindow* settings = openSettings(false);
    auto* sound = settings->getChildByTag<Tovk::cSlider>(cSettingsWindow::kTagSound);
    auto* music = settings->getChildByTag<Tovk::cSlider>(cSettingsWindow::kTagMusic);
    EXPECT_FLOAT_EQ(sound->getValue(), 1.0f); // missing: full volume
    EXPECT_FLOAT_EQ(music->getValue(), 0.6f);

    // A touch at a quarter of the music track's inner length.
    const Tovk::sGuiVec2 size = music->getContentSize();
    // The track starts 2 units in from either end. On a slider 204 wide the inner length is 200,
    // and a quarter of it lies at 2 + 50 = 52.
    const float x = 2.0f + 0.25f * (size.x - 4.0f);
    const Tovk::sGuiVec2 p = windowPoint(music, {x, size.y / 2.0f});
    tap(p.x, p.y);
    run(0.05f);
    // The default of -1 is outside the slider's range, so a key that was never written cannot pass
    // for a stored volume. The next check uses this to show that the music touch left the effects
    // key unwritten.
    EXPECT_NEAR(config->getFloat(cSettingsWindow::kKeyMusicVolume, -1.0f), 0.25f, 0.01f);
    EXPECT_FLOAT_EQ(config->getFloat(cSettingsWindow::kKeyFxVolume, -1.0f), -1.0f);

    // The sound effects are heard at the new volume at once, not only after a restart.
    const Tovk::sGuiVec2 fx =
        windowPoint(sound, {2.0f + 0.75f * (sound->getContentSize().x - 4.0f), size.y / 2.0f});
    tap(fx.x, fx.y);
    run(0.05f);
    EXPECT_NEAR(config->getFloat(cSettingsWindow::kKeyFxVolume, -1.0f), 0.75f, 0.01f);
    EXPECT_NEAR(audio.getSoundSourceVolume(), 0.75f, 0.01f);
}

TEST_F(SettingsPanel, FourPressesOfTheDetailButtonComeBackToTheStart)
{
    // Set before opening, as the label must show the level found at that time.
    application.mLevelOfDetail = 1;
    cSettingsWindow* settings = openSettings(false);
    cButtonNormal* detail = button(settings, cSettingsWindow::kTagDetail);
    EXPECT_EQ(detail->getLocalizedText(), "MEDIUM");
    // Starting from 1 the level goes 2, 3, then wraps to 0 and returns to 1, so four presses cover
    // each label once.
    const char* expected[] = {"HIGH", "ULTRA", "LOW", "MEDIUM"};
    const int levels[] = {2, 3, 0, 1};
    for (int press = 0; press < 4; ++press)
    {
        // Erased before each press, so finding the file afterwards proves that this very press
        // wrote it. Both steps are skipped when there is no file manager.
        if (Tovk::cFileManager* files = Tovk::cFileManager::mSingleton)
            files->erasePersistentData(cApplication::kSafeModeFile);
        detail->raiseOnPressed();
        EXPECT_EQ(detail->getLocalizedText(), expected[press]);
        EXPECT_EQ(application.mLevelOfDetail, levels[press]);
        if (Tovk::cFileManager* files = Tovk::cFileManager::mSingleton)
        {
            EXPECT_NE(files->loadPersistentData(cApplication::kSafeModeFile), nullptr);
        }
    }
}

TEST_F(SettingsPanel, PowerSaveStartsOffAndIsStoredOnAPress)
{
    cSettingsWindow* settings = openSettings(false);
    cButtonNormal* powerSave = button(settings, cSettingsWindow::kTagPowerSave);
    EXPECT_EQ(powerSave->getLocalizedText(), "OFF");
    powerSave->raiseOnPressed();
    EXPECT_EQ(powerSave->getLocalizedText(), "ON");
    // With -1 as the default, a stored 0 after the second press can be told from a key that was
    // never written.
    EXPECT_EQ(config->getInt(cSettingsWindow::kKeyPowerSaveMode, -1), 1);
    shell::Director* director = shell::Director::sharedDirector();
    // Power saving halves the frame rate, from 60 to 30 a second, as soon as the button is
    // pressed. The director is shared, so the second press also leaves it at the full rate for
    // what runs later.
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 30.0);
    powerSave->raiseOnPressed();
    EXPECT_EQ(config->getInt(cSettingsWindow::kKeyPowerSaveMode, -1), 0);
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60.0);
}

TEST_F(SettingsPanel, CloudSyncTurnsTheProgressFlagOver)
{
    // Fixed first, so the test does not depend on what new progress starts with.
    progress->setCloudEnabled(true);
    cSettingsWindow* settings = openSettings(false);
    cButtonNormal* cloud = button(settings, cSettingsWindow::kTagCloud);
    EXPECT_EQ(cloud->getLocalizedText(), "ON");
    cloud->raiseOnPressed();
    EXPECT_FALSE(progress->isCloudEnabled());
    EXPECT_EQ(cloud->getLocalizedText(), "OFF");
}

TEST_F(SettingsPanel, BackLeadsToTheMainMenuFromTheBaseAndNowhereInGame)
{
    cSettingsWindow* base = openSettings(false);
    EXPECT_STREQ(base->getOnBackPanelName(), "mainmenu");
    // The back button exists in both forms of the panel; from the base scene it is merely hidden.
    EXPECT_FALSE(button(base, cSettingsWindow::kTagBack)->getVisible());

    auto* inGame = dynamic_cast<cSettingsWindow*>(cSettingsWindow::makePanel(dock));
    ASSERT_NE(inGame, nullptr);
    EXPECT_EQ(inGame->getOnBackPanelName(), nullptr);
    EXPECT_TRUE(button(inGame, cSettingsWindow::kTagBack)->getVisible());
    run(0.4f);
    // The base panel is still open beside the in-game one, so a count of 1 also shows that a
    // single key press is not answered by both.
    push(key(279));
    run(0.05f);
    EXPECT_EQ(dock.count("back"), 1);
}

TEST_F(SettingsPanel, LeavingSavesEvenWhenNothingChanged)
{
    cSettingsWindow* settings = openSettings(false);
    // Taken just before leaving. No time is run after onRemove, so the save has to happen within
    // that call.
    const uint32_t saves = config->getSaveCounter();
    settings->onRemove();
    EXPECT_GT(config->getSaveCounter(), saves);
}

TEST_F(SettingsPanel, TheCreditsAndControlsButtonsSwitchPanels)
{
    cSettingsWindow* settings = openSettings(false);
    button(settings, cSettingsWindow::kTagCredits)->raiseOnPressed();
    // The dock only records the change of panel, so the settings stay open and the second button
    // can still be pressed.
    button(settings, cSettingsWindow::kTagCustomize)->raiseOnPressed();
    ASSERT_EQ(dock.calls.size(), 2u);
    EXPECT_EQ(dock.calls[0], "change credits");
    EXPECT_EQ(dock.calls[1], "change customizecontrols");
    // Without consent asked there is no consent row, and the bottom buttons sit at 130.
    EXPECT_EQ(settings->getChildByTag(cSettingsWindow::kTagConsent), nullptr);
    EXPECT_NEAR(button(settings, cSettingsWindow::kTagCredits)->getPosition().y, 130.0f, 0.01f);
}

class CreditsPanel : public SettingsPanel
{
protected:
    // Steps a mere 0.02 seconds, so that a test sees the scroll close to its start.
    cCreditsWindow* openCredits()
    {
        auto* credits = new cCreditsWindow(&dock);
        run(0.02f);
        return credits;
    }

    // Takes a point in the panel's own coordinates. Begin and end are pushed together at the same
    // spot, and the run afterwards lets them take effect.
    void touchAt(cCreditsWindow* credits, float x, float y, int id)
    {
        const Tovk::sGuiVec2 p = windowPoint(credits, {x, y});
        push(touch(Tovk::eGuiEventType::TouchBegin, p.x, p.y, id));
        push(touch(Tovk::eGuiEventType::TouchEnd, p.x, p.y, id));
        run(0.02f);
    }
};

TEST_F(CreditsPanel, TheCreditsRunUpAndStartAgainAfterTheirLengthAndTheView)
{
    cCreditsWindow* credits = openCredits();
    Tovk::cScrollArea* area = credits->getScrollArea();
    const float top = credits->topPosition();
    const float visible = credits->mSafeAreaMax.y - credits->mSafeAreaMin.y;
    // At 70 units a second the 0.02 seconds of opening move the text by about 1.4 units: under the
    // top, but by less than 5.
    EXPECT_LT(area->getVirtualPosition().y, top);
    EXPECT_GT(area->getVirtualPosition().y, top - 5.0f);
    // (1400 + the visible height) / 70 seconds to the end; just before it they are still running.
    const float loop = (1400.0f + visible) / 70.0f;
    // With 700 units visible the loop lasts 2100 / 70 = 30 seconds. This stops at about 29.7, when
    // the text has gone some 2080 units; the next 0.4 seconds pass the restart, leaving it roughly
    // 8 units below the top, well within 30.
    run(loop - 0.3f, 0.05f);
    EXPECT_LT(area->getVirtualPosition().y, top - 1400.0f);
    run(0.4f, 0.05f);
    EXPECT_GT(area->getVirtualPosition().y, top - 30.0f);
}

TEST_F(CreditsPanel, TheVersionGestureWorksOnceAndOnlyInTheCorner)
{
    cCreditsWindow* credits = openCredits();
    const Tovk::sGuiVec2 size = credits->getContentSize();
    touchAt(credits, size.x * 0.25f, size.y * 0.1f, 1); // lower left: not the corner
    EXPECT_FALSE(credits->isVersionShown());
    // The same height as the miss above, so only the horizontal position decides between them.
    touchAt(credits, size.x * 0.9f, size.y * 0.1f, 2);
    EXPECT_TRUE(credits->isVersionShown());
    Tovk::cWidget* version = credits->getChildByTag(cCreditsWindow::kTagVersion);
    // The blinking is one action on the version label, so the count tells whether it is running.
    EXPECT_EQ(version->getActionCount(), 1);
    // Four blinks take 2.4 seconds, so 2.5 outlasts them and the action is gone.
    run(2.5f); // four blinks of 0.6 s
    EXPECT_EQ(version->getActionCount(), 0);
    touchAt(credits, size.x * 0.9f, size.y * 0.1f, 3);
    EXPECT_EQ(version->getActionCount(), 0); // consumed, no second blink
    EXPECT_STREQ(credits->getOnBackPanelName(), "settings");
}

} // namespace
