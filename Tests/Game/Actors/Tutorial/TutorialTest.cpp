// The tutorial message and the tutorial spot on the real test ground of a drive: the message's dialog
// that slows the world and types itself out in real time, closed by its button or a swipe of more than
// 80 down, a second message waiting for the first, the world's speed given back when a message goes
// with its dialog open, and a message shown only once per map through a save and reload of the
// progress; the spot's panel opening and closing a tenth of a second later, and never over a challenge. A
// picture shows the dialog.

#include "Core/engine/cTimer.h"
#include "Core/files/cConfig.h"
#include "Core/gui/manager/sGuiEvent.h"
#include "Core/gui/widgets/cButton.h"
#include "Core/gui/widgets/cDockLayout.h"
#include "Core/gui/widgets/cMultiLabel.h"
#include "Core/gui/widgets/cSprite9Patch.h"
#include "Game/Actors/Challenges/cActorGameModePortal.h"
#include "Game/Actors/Tutorial/cActorNpcMessage.h"
#include "Game/Actors/Tutorial/cActorTutorialSpot.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Data/cUserData.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Game/World/ePlayState.h"
#include "Support/GameplayWorldRig.h"
#include "Support/GuiLook.h"
#include "Support/RigPicture.h"
#include "Support/ScreenSurface.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

using Tovk::vec3;

namespace
{
// Puts tutorial actors into a real drive, calls their show, activate and deactivate directly, then
// steps frames and reads back the dialog or panel, the world's flags and the HUD. The fixture's
// tests share one rig and a pointer to its current world, and let time pass through play. A
// message is added, stepped for a frame and only then shown. Actor pointers are borrowed and end
// with their world, so the reload test looks its message up again after each rebuild. The picture
// test stands apart, with its own rig and a drawing surface.
constexpr float kFrame = testsupport::GameplayWorldRig::kFrame;

// Inherits the constructors so that makeWorldOf can build it like the plain world, and opens the
// played-from-editor flag to the tests.
class tWorld : public cGameWorldFreeRoam
{
public:
    using cGameWorldFreeRoam::cGameWorldFreeRoam;
    void setFromEditor(bool on) { mPlayedFromEditor = on; }
};

class Tutorial : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The rig keeps the world and the fixture only points at it, so a test that deletes the
        // world must assign this pointer again before it calls play.
        world = &rig.makeWorldOf<tWorld>();
        play(0.1f);
    }

    /// Frames of real time kFrame each, as the director measures them.
    void play(float seconds)
    {
        // The small slack absorbs the rounding of the summed steps: play(kFrame) is exactly one
        // step and play(3 * kFrame) three. Without it a sum just short of the end would run one
        // frame more.
        for (float t = 0.0f; t < seconds - 1e-4f; t += kFrame)
        {
            // Only PreStart is replaced, so a state set later by a message or a challenge is left
            // as it is.
            if (world->getPlayState() == ePlayState::PreStart)
                world->setPlayState(ePlayState::Running);
            // Set before the step, so that the frame works with a fixed real time and not with
            // what the machine took for the last one.
            if (Tovk::cTimer* timer = Tovk::cTimer::mSingleton)
                timer->setDeltaTime(kFrame);
            rig.step();
        }
    }

    // Only adds the message at the car's place and opens nothing; the caller steps a frame and
    // then calls show.
    cActorNpcMessage* message(const std::string& text)
    {
        auto* m = new cActorNpcMessage();
        m->setMessage(text.c_str());
        m->setIcon("images/play_button.png");
        m->setPosition(world->getPlayerVehicle(0)->getPosition());
        rig.addActor(m);
        return m;
    }

    // Gives 0 both for no dialog and for no label under the tag, so an upper bound alone would
    // also pass with the dialog missing; pair it with a lower one.
    static unsigned shownCharacters(cActorNpcMessage* m)
    {
        auto* label = m->getDialog() ? dynamic_cast<Tovk::cMultiLabel*>(
                                           m->getDialog()->getChildByTag(cActorNpcMessage::kTagMessage))
                                     : nullptr;
        return label ? label->getVisibleCharCount() : 0;
    }

    // Takes the first button among the dialog's direct children and does not search deeper. The
    // dialog must be open, since it is used without a check.
    static Tovk::cButton* gotIt(cActorNpcMessage* m)
    {
        for (const auto& child : m->getDialog()->getChildren())
            if (auto* button = dynamic_cast<Tovk::cButton*>(child.widget.get()))
                return button;
        return nullptr;
    }

    /// A touch on the dialog, at a point of the dialog's own space.
    static void touch(Tovk::cWidget* dialog, int type, Tovk::sGuiVec2 point)
    {
        // The event carries world coordinates, while the tests give points relative to the dialog,
        // so they hold wherever it stands on the screen.
        const Tovk::sGuiVec2 at = dialog->convertToWorldSpace(point);
        Tovk::sGuiEvent event;
        event.type = type;
        // Begin, move and end all carry the same number here, so that they belong to one touch.
        event.setInt(0, 7);
        event.setFloat(1, at.x);
        event.setFloat(2, at.y);
        dialog->_handleEvent(event);
    }

    testsupport::GameplayWorldRig rig{"tutorial"};
    tWorld* world = nullptr;
};

// 90 characters at 30 a second: all shown after 3 s of real time although the world runs at a tenth.
TEST_F(Tutorial, AMessageSlowsTheWorldAndTypesItselfOutInRealTimeUntilGotItClosesIt)
{
    cActorNpcMessage* m = message(std::string(90, 'A'));
    play(kFrame);
    m->show();
    ASSERT_NE(m->getDialog(), nullptr);
    EXPECT_EQ(rig.hud()->getChildByTag(cActorNpcMessage::kTagDialog), m->getDialog());
    EXPECT_TRUE(world->isNpcMessageActive());
    EXPECT_TRUE(world->isBulletTime());
    // 2.9 s at 30 a second is 87 characters, between the two bounds; the 0.15 s that follow make
    // 3.05 s, just past the 90th.
    play(2.9f);
    EXPECT_LT(shownCharacters(m), 90u);
    EXPECT_GE(shownCharacters(m), 80u);
    play(0.15f);
    EXPECT_GE(shownCharacters(m), 90u);

    Tovk::cButton* button = gotIt(m);
    ASSERT_NE(button, nullptr);
    // The press closes the dialog within the call: the checks below run without a step between.
    button->raiseOnPressed();
    EXPECT_EQ(m->getDialog(), nullptr);
    EXPECT_FALSE(world->isNpcMessageActive());
    EXPECT_FALSE(world->isBulletTime());
    m->show();
    EXPECT_EQ(m->getDialog(), nullptr) << "a message opens once in its life";
}

TEST_F(Tutorial, ASecondMessageFiredInTheSameFrameOpensWhenTheFirstCloses)
{
    cActorNpcMessage* first = message("FIRST");
    cActorNpcMessage* second = message("SECOND");
    play(kFrame);
    first->show();
    second->show();
    EXPECT_NE(first->getDialog(), nullptr);
    EXPECT_EQ(second->getDialog(), nullptr);
    EXPECT_TRUE(second->isPending());
    // Half a second changes nothing, which shows that the second message waits for the first to
    // close and not for a time.
    play(0.5f);
    EXPECT_EQ(second->getDialog(), nullptr);
    gotIt(first)->raiseOnPressed();
    // The waiting message is given two frames in which to notice that the way is free.
    play(2.0f * kFrame);
    EXPECT_NE(second->getDialog(), nullptr);
    EXPECT_FALSE(second->isPending());
    EXPECT_TRUE(world->isNpcMessageActive());
}

// A message removed from the world while its dialog is open must not leave the world at a tenth.
TEST_F(Tutorial, AMessageThatGoesWithItsDialogOpenGivesTheWorldItsSpeedBack)
{
    cActorNpcMessage* m = message("GOING");
    play(kFrame);
    m->show();
    ASSERT_TRUE(world->isNpcMessageActive());
    world->releaseActor(m);
    play(3.0f * kFrame);
    EXPECT_FALSE(world->isNpcMessageActive());
    EXPECT_FALSE(world->isBulletTime());
    // Looked up through the HUD and not through the message, which has been released by now.
    EXPECT_EQ(rig.hud()->getChildByTag(cActorNpcMessage::kTagDialog), nullptr);
}

TEST_F(Tutorial, ASwipeDownByMoreThanEightyFromInsideTheDialogClosesIt)
{
    // Starts are in the dialog's own space, where y grows upward. From 150, 80 down ends at 70 and
    // keeps the dialog, 81 ends at 69 and closes it. The last case is long enough but starts left
    // of the edge, at x = -40.
    struct Case
    {
        const char* name;
        Tovk::sGuiVec2 start;
        float down;
        bool closes;
    } cases[] = {{"80 down", {300.0f, 150.0f}, 80.0f, false},
                 {"81 down", {300.0f, 150.0f}, 81.0f, true},
                 {"from outside", {-40.0f, 150.0f}, 120.0f, false}};
    for (const Case& c : cases)
    {
        cActorNpcMessage* m = message(c.name);
        play(kFrame);
        m->show();
        Tovk::cWidget* dialog = m->getDialog();
        ASSERT_NE(dialog, nullptr) << c.name;
        dialog->stopAllActions(); // Held where it is, so that the swipe's points stay put.
        touch(dialog, Tovk::eGuiEventType::TouchBegin, c.start);
        touch(dialog, Tovk::eGuiEventType::TouchMove, {c.start.x, c.start.y - c.down});
        // Checked before the touch ends: the move itself closes the dialog, not the release.
        EXPECT_EQ(m->getDialog() == nullptr, c.closes) << c.name;
        touch(dialog, Tovk::eGuiEventType::TouchEnd, {c.start.x, c.start.y - c.down});
        // A dialog left open would make the next case's message wait, and its show would open
        // nothing.
        if (m->getDialog())
            gotIt(m)->raiseOnPressed();
        play(kFrame);
    }
}

// The map's power-up message is one to show once: the second drive, after the progress was saved and
// loaded again, removes it unseen; a level played from the editor shows it every time.
TEST_F(Tutorial, AMessageShownOnlyOnceStaysSeenThroughASaveAndReload)
{
    // Reads the world pointer at each call, so the same lambda serves all three drives of this
    // test. Gives null when the map has no such message.
    auto mapMessage = [&]() -> cActorNpcMessage*
    {
        for (const auto& actor : world->getActors())
            if (auto* m = Tovk::dyn_cast<cActorNpcMessage>(actor.get()); m && m->getShowOnlyOnce())
                return m;
        return nullptr;
    };
    auto config = std::make_unique<Tovk::cConfig>(Tovk::cConfig::kDefaultName, Tovk::cConfig::getBuildKey());
    cActorNpcMessage* first = mapMessage();
    ASSERT_NE(first, nullptr) << "the test ground's message";
    first->show();
    ASSERT_NE(first->getDialog(), nullptr);
    gotIt(first)->raiseOnPressed();
    play(kFrame);
    const int map = rig.userData->getCurrentMap();
    const int uid = first->getUID();
    EXPECT_TRUE(rig.userData->isActorInSet(map, uid));

    // The progress goes into the config first and the config to disk second; loading runs the
    // other way round.
    rig.userData->saveToConfig(false);
    ASSERT_TRUE(config->save());
    // The world goes before the user data, and below the user data is back before the new world is
    // built, so the drive starts with the loaded progress.
    rig.deleteWorld();
    rig.userData.reset();
    config = std::make_unique<Tovk::cConfig>(Tovk::cConfig::kDefaultName, Tovk::cConfig::getBuildKey());
    ASSERT_TRUE(config->load());
    rig.userData = std::make_unique<cUserData>();
    rig.userData->loadFromConfig();
    world = &rig.makeWorldOf<tWorld>();
    play(0.1f);
    cActorNpcMessage* again = mapMessage();
    ASSERT_NE(again, nullptr);
    // The seen set is keyed by map and id. With another id the message would count as new and open
    // again.
    EXPECT_EQ(again->getUID(), uid) << "the level gives the message the same id";
    EXPECT_EQ(rig.userData->getCurrentMap(), map);
    EXPECT_TRUE(rig.userData->isActorInSet(map, uid)) << "the set came back with the progress";
    again->show();
    EXPECT_EQ(again->getDialog(), nullptr);
    EXPECT_FALSE(world->isNpcMessageActive());
    EXPECT_EQ(again->getWorldState(), Tovk::eActorWorldState::Released);

    // The user data stays, so the id is still in the set and the editor flag alone makes the
    // difference.
    rig.deleteWorld();
    world = &rig.makeWorldOf<tWorld>();
    world->setFromEditor(true);
    play(0.1f);
    cActorNpcMessage* fromEditor = mapMessage();
    ASSERT_NE(fromEditor, nullptr);
    fromEditor->show();
    EXPECT_NE(fromEditor->getDialog(), nullptr);
}

TEST_F(Tutorial, ASpotOpensItsPanelAndClosesItATenthOfASecondAfterDeactivate)
{
    auto* spot = new cActorTutorialSpot();
    spot->setText("TAKE THE RAMP AT SPEED");
    spot->setPosition(world->getPlayerVehicle(0)->getPosition());
    rig.addActor(spot);
    play(kFrame);
    spot->deactivate(0, nullptr);
    EXPECT_FLOAT_EQ(spot->getCloseTimer(), 0.1f) << "without a panel it only sets the timer";
    // Activating clears the 0.1 s left by the deactivate above, so that the old countdown cannot
    // shut the new panel.
    spot->activate(0, nullptr);
    ASSERT_NE(spot->getPanel(), nullptr);
    EXPECT_FLOAT_EQ(spot->getCloseTimer(), 0.0f);
    EXPECT_EQ(rig.hud()->getChildByTag(cActorTutorialSpot::kTagPanel), spot->getPanel());
    Tovk::cWidget* opened = spot->getPanel();
    spot->activate(0, nullptr);
    EXPECT_EQ(spot->getPanel(), opened) << "a second activate keeps the open panel";
    // A timer at 0 means that no closing is pending, not that one is due: the panel outlasts half
    // a second.
    play(0.5f);
    EXPECT_NE(spot->getPanel(), nullptr);
    spot->deactivate(0, nullptr);
    // 0.05 s is still inside the tenth of a second; with the next 0.1 s it is 0.15 s and the panel
    // is gone.
    play(0.05f);
    EXPECT_NE(spot->getPanel(), nullptr);
    play(0.1f);
    EXPECT_EQ(spot->getPanel(), nullptr);
    EXPECT_GT(spot->getSpin(), 0.0f);
}

TEST_F(Tutorial, ASpotOpensNothingWhileAChallengeRuns)
{
    auto* spot = new cActorTutorialSpot();
    spot->setPosition(world->getPlayerVehicle(0)->getPosition());
    rig.addActor(spot);
    cActorGameModePortal* portal = nullptr;
    // The loop does not stop at a match, so with several survival portals the last one is used.
    for (const auto& actor : world->getActors())
        if (auto* each = Tovk::dyn_cast<cActorGameModePortal>(actor.get()))
            if (each->getGameMode() == eMapGameMode::Survival)
                portal = each;
    ASSERT_NE(portal, nullptr) << "the test ground's survival portal";
    portal->play();
    play(1.0f);
    ASSERT_NE(world->getRunningChallenge(), nullptr);
    spot->activate(0, nullptr);
    EXPECT_EQ(spot->getPanel(), nullptr);

    world->finishGM();
    play(3.0f * kFrame);
    // Confirmed before the second activate, so that a panel staying shut could not be blamed on a
    // challenge still running. The same spot is used again: a refused activate does not use it up.
    ASSERT_EQ(world->getRunningChallenge(), nullptr);
    spot->activate(0, nullptr);
    EXPECT_NE(spot->getPanel(), nullptr) << "and opens once it is over";
}

TEST(TutorialPicture, TheMessageDialog)
{
    ASSERT_NE(testsupport::GlContext::get(), nullptr);
    testsupport::ScreenSurface screen;
    ASSERT_TRUE(screen.valid()) << SDL_GetError();
    testsupport::GameplayWorldRig rig("tutorial-picture");
    // Never read, but kept alive for the whole test, from before the world is built until after
    // the picture is taken.
    const testsupport::GuiLook look;
    cGameWorldFreeRoam& world = testsupport::startPictureDrive(rig);
    auto* m = new cActorNpcMessage();
    m->setMessage(
        "DRIVE THROUGH A POWER-UP TO SET IT OFF. THE BUTTON ON THE RIGHT USES YOUR CAR'S OWN POWER-UP.");
    m->setIcon("images/play_button.png");
    m->setPosition(world.getPlayerVehicle(0)->getPosition());
    rig.addActor(m);
    rig.step();
    m->show();
    // The text has 93 characters, which take 3.1 s at 30 a second; the frames must cover more than
    // that for the picture to show it whole.
    for (int i = 0; i < 240; ++i)
    {
        if (Tovk::cTimer* timer = Tovk::cTimer::mSingleton)
            timer->setDeltaTime(kFrame);
        rig.step();
    }
    ASSERT_NE(m->getDialog(), nullptr);
    // The picture's name has a folder in it, so the folder is made before the shot; one that
    // already exists is no error.
    std::filesystem::create_directories(std::filesystem::path(DT_BINARY_DIR) / "Tests" / "pictures" /
                                        "tutorial");
    const testsupport::ScreenPixels shot = testsupport::shootRig(rig, "tutorial/message_dialog");
    EXPECT_FALSE(shot.rgba.empty());
}
} // namespace
