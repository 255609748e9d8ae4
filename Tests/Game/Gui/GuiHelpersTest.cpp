/*
 * Checks the game's GUI helpers against values worked out by hand: time and text formatting,
 * random offsets, layout sizes, and widget animations. The formatting, text and random tests need
 * no window, while the layout and animation tests run on the rig's manager and root layout. An
 * animation test starts an action on a widget, steps the manager's clock by hand and reads the
 * widget's state between steps. Time adds up from one step to the next, so the checks inside such
 * a test depend on their order.
 */
#include "GameGuiRig.h"

#include "Core/audio/cAudioEngine.h"
#include "Core/gui/actions/cGuiSequence.h"
#include "Core/gui/widgets/cAnimSprite.h"
#include "Core/gui/widgets/cSprite.h"
#include "Game/Gui/GuiHelpers.h"
#include "Game/Gui/cGuiPlaySoundAction.h"
#include "Game/Gui/cGuiRandomBy.h"
#include "Support/GameFolders.h"

#include <cmath>
#include <cstdlib>
#include <functional>

namespace
{

using gamegui::GameGuiRig;
using Tovk::cWidget;
using Tovk::sGuiVec2;

TEST(GuiTimeFormats, ByHand)
{
    // The row holds a callable rather than a finished string, so the float and integer overloads
    // can share one table. The argument's type picks the unit: 75.25f is seconds, 61001 is
    // milliseconds.
    struct Row
    {
        const char* what;
        std::function<std::string()> format;
        const char* expected;
    };
    // Rounding comes before the split into units, so 59.9995 s carries into the minute and 3599.5
    // s into the hour. FormatTimeClash drops a smaller unit that is zero unless its flag asks for
    // the full form, which negative times get in any case. With hours present the seconds are left
    // out: 3659 s is 1 h 0 min 59 s and reads "1h".
    const Row rows[] = {
        {"FormatTime 75.25 s", [] { return FormatTime(75.25f); }, "01:15.250"},
        {"FormatTime 61001 ms", [] { return FormatTime(61001); }, "01:01.001"},
        {"FormatTime -1.5 s", [] { return FormatTime(-1.5f); }, "-00:01.500"},
        {"FormatTimeShort 59.999", [] { return FormatTimeShort(59.999f); }, "59.999"},
        {"FormatTimeShort 59.9995 rounds up", [] { return FormatTimeShort(59.9995f); }, "1:00.000"},
        {"FormatTimeShort 5.2", [] { return FormatTimeShort(5.2f); }, "05.200"},
        {"FormatTimeShort 754321 ms", [] { return FormatTimeShort(754321); }, "12:34.321"},
        {"FormatTimeShort -500 ms", [] { return FormatTimeShort(-500); }, "-00.500"},
        {"FormatTimeShortSecOnly 3599.4", [] { return FormatTimeShortSecOnly(3599.4f); }, "59:59"},
        {"FormatTimeShortSecOnly 3599.5", [] { return FormatTimeShortSecOnly(3599.5f); }, "01:00:00"},
        {"FormatTimeShortSecOnly 65", [] { return FormatTimeShortSecOnly(65.0f); }, "01:05"},
        {"FormatTimeSecOnly -5", [] { return FormatTimeSecOnly(-5.0f); }, "-00:00:05"},
        {"FormatTimeSecOnly 3725", [] { return FormatTimeSecOnly(3725.0f); }, "01:02:05"},
        {"FormatTimeSecOnly 59", [] { return FormatTimeSecOnly(59.0f); }, "00:00:59"},
        {"FormatTimeClash 45", [] { return FormatTimeClash(45.0f, false); }, "45sec"},
        {"FormatTimeClash 59.6 counts as a minute", [] { return FormatTimeClash(59.6f, false); }, "1min"},
        {"FormatTimeClash 90", [] { return FormatTimeClash(90.0f, false); }, "1min 30sec"},
        {"FormatTimeClash 120", [] { return FormatTimeClash(120.0f, false); }, "2min"},
        {"FormatTimeClash 120 full", [] { return FormatTimeClash(120.0f, true); }, "2min 0sec"},
        {"FormatTimeClash 3659", [] { return FormatTimeClash(3659.0f, false); }, "1h"},
        {"FormatTimeClash 3660", [] { return FormatTimeClash(3660.0f, false); }, "1h 1min"},
        {"FormatTimeClash 5400", [] { return FormatTimeClash(5400.0f, false); }, "1h 30min"},
        {"FormatTimeClash 10800", [] { return FormatTimeClash(10800.0f, false); }, "3h"},
        {"FormatTimeClash 10800 full", [] { return FormatTimeClash(10800.0f, true); }, "3h 0min"},
        {"FormatTimeClash -90 is full", [] { return FormatTimeClash(-90.0f, false); }, "-1min 30sec"},
        {"FormatTimeClash -120 is full", [] { return FormatTimeClash(-120.0f, false); }, "-2min 0sec"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.format(), row.expected) << row.what;
}

TEST(GuiTextHelpers, ToUpperChangesOnlyAsciiLetters)
{
    EXPECT_EQ(ToUpper("play 2x #ff00aa {#}"), "PLAY 2X #FF00AA {#}");
    // The two bytes c3 a9 form one accented letter. It must come through whole on both sides of
    // the "t", which alone is raised.
    EXPECT_EQ(ToUpper("\xc3\xa9t\xc3\xa9"), "\xc3\xa9T\xc3\xa9"); // UTF-8 bytes stay
    EXPECT_EQ(ToUpper(""), "");
    EXPECT_EQ(ToUpper(nullptr), "");
}

TEST(GuiRandom, OffsetsStayWithinTheRadius)
{
    // A fixed seed restarts the drand48 sequence, so draws taken from it are the same on every
    // run.
    srand48(12345);
    bool clipped = false;
    bool negative = false;
    bool positive = false;
    for (int i = 0; i < 2000; ++i)
    {
        const sGuiVec2 offset = Random(10.0f);
        const float length = std::sqrt(offset.x * offset.x + offset.y * offset.y);
        ASSERT_LE(length, 10.0f + 1e-4f);
        ASSERT_GE(offset.x, -10.0f);
        ASSERT_LT(offset.x, 10.0f);
        // A draw such as (9, 9) has length 12.73 and is scaled back to about (7.07, 7.07), of
        // length 10. A length this near the radius is therefore the mark of a clipped point.
        clipped |= length > 9.999f;
        negative |= offset.x < -5.0f;
        positive |= offset.y > 5.0f;
    }
    // Points of the square's corners are pulled onto the circle; both signs come up.
    EXPECT_TRUE(clipped);
    EXPECT_TRUE(negative);
    EXPECT_TRUE(positive);
    // With a radius of zero the result must be exactly zero. A NaN from dividing by a zero length
    // would fail both comparisons.
    const sGuiVec2 none = Random(0.0f);
    EXPECT_EQ(none.x, 0.0f);
    EXPECT_EQ(none.y, 0.0f);
}

using GuiLayoutHelpers = GameGuiRig;

TEST_F(GuiLayoutHelpers, ButtonScaleAndTopPanelFollowTheSafeArea)
{
    struct Row
    {
        float width, height;
        Tovk::sGuiVec4 insets; // left, right, top, bottom
        float buttonScale;
        float topPanel;
    };
    // The design is 1500 x 1000, and insets are taken off the window before the ratios. The button
    // scale is the height ratio over the width ratio, capped at 1, and the panel is 72 over the
    // width ratio. For 2400 x 1080 with 120 cut off on the left, the width ratio is 2280 / 1500 =
    // 1.52 and the height ratio 1.08, giving about 0.711 and 47.4.
    const Row rows[] = {
        {1024, 768, {}, 1.0f, 72.0f * 1500.0f / 1024.0f},           // 4:3: height has room
        {1500, 1000, {}, 1.0f, 72.0f},                              // the design itself
        {1920, 1080, {}, 0.84375f, 56.25f},                         // 1.08 / 1.28
        {2400, 1080, {120, 0, 0, 0}, 1.08f / 1.52f, 72.0f / 1.52f}, // a cutout on the left
        {1920, 1200, {0, 0, 0, 120}, 0.84375f, 56.25f},             // a bar at the bottom: 1.08 high
    };
    for (const Row& row : rows)
    {
        // The two helpers take no arguments and answer for the manager's current window, so each
        // row has to set its window first.
        manager->setWindow({row.width, row.height}, row.insets, 160);
        EXPECT_NEAR(GetButtonScale(), row.buttonScale, 1e-5f) << row.width << "x" << row.height;
        EXPECT_NEAR(GetTopPanelSize(), row.topPanel, 1e-3f) << row.width << "x" << row.height;
    }
}

TEST_F(GuiLayoutHelpers, GuiRectOfSheetTiles)
{
    Tovk::cImage* sheet = solidImage("sheet.png", 256, 128, {255, 255, 255, 255});
    Tovk::cImage* narrow = solidImage("narrow.png", 20, 40, {255, 255, 255, 255});
    struct Row
    {
        Tovk::cImage* image;
        sGuiVec2 tile;
        int index;
        Tovk::sGuiRectangle expected;
    };
    // The column count is the image width over the tile width, rounded to nearest; the index then
    // splits into column and row. For 256 / 64 = 4 columns, tile 5 is column 1 of row 1, at (64,
    // 32). The narrow sheet gives 20 / 64 = 0.31, which rounds to no columns at all, so the index
    // is ignored.
    const Row rows[] = {
        {nullptr, {32, 16}, 7, {0, 0, 32, 16}}, // no image: the tile's size only
        {sheet, {64, 32}, 0, {0, 0, 64, 32}},    {sheet, {64, 32}, 3, {192, 0, 64, 32}},
        {sheet, {64, 32}, 5, {64, 32, 64, 32}},  // 4 columns: second row
        {sheet, {100, 32}, 3, {0, 32, 100, 32}}, // 2.56 columns round to 3
        {narrow, {64, 32}, 2, {0, 0, 20, 40}},   // under half a column: the whole image
    };
    for (const Row& row : rows)
    {
        const Tovk::sGuiRectangle rect = GetGuiRect(row.image, row.tile, row.index);
        EXPECT_EQ(rect.x, row.expected.x) << row.index;
        EXPECT_EQ(rect.y, row.expected.y) << row.index;
        EXPECT_EQ(rect.width, row.expected.width) << row.index;
        EXPECT_EQ(rect.height, row.expected.height) << row.index;
    }
}

/// Widget animations on the real manager's schedule.
class GuiAnimations : public GameGuiRig
{
protected:
    void SetUp() override
    {
        // The base must run first, because it creates the root that the widget is added to.
        GameGuiRig::SetUp();
        widget = new cWidget(); // takes input, unlike a sprite
        widget->setContentSize({40.0f, 40.0f});
        widget->setPosition({300.0f, 200.0f});
        root->addChild(widget, 0);
        held = widget;
    }
    void TearDown() override
    {
        // The extra reference goes before the base tears down. Otherwise the widget would outlive
        // the step that deletes unreferenced widgets while the graphics layer still runs.
        held = nullptr;
        GameGuiRig::TearDown();
    }
    cWidget* widget = nullptr;
    /// Keeps the widget readable after an animation removed it from the tree.
    Tovk::shared_ptr<cWidget> held;
};

TEST_F(GuiAnimations, FadeInSlidesTheWidgetOrADockLayoutsPieces)
{
    FadeInHier(widget, 0.1f, 0.2f, true, -1.0f);
    // The start state is applied by the call itself, before any update and despite the delay:
    // unseen, and 60 below the resting place of 200.
    EXPECT_EQ(widget->getOpacityHier(), 0.0f);
    EXPECT_EQ(widget->getPosition().y, 140.0f);
    run(0.1f);
    EXPECT_EQ(widget->getOpacityHier(), 0.0f); // still in the delay
    run(0.1f);
    EXPECT_NEAR(widget->getOpacityHier(), 0.5f, 1e-4f);
    // The slide is eased by the square root: more than half of it is done at half time.
    EXPECT_NEAR(widget->getPosition().y, 140.0f + 60.0f * std::sqrt(0.5f), 1e-3f);
    // Only 0.1 s of the fade is left. The extra 0.02 s frame keeps rounding in the summed frame
    // times from leaving the end unreached.
    run(0.12f);
    EXPECT_EQ(widget->getOpacityHier(), 1.0f);
    EXPECT_NEAR(widget->getPosition().y, 200.0f, 1e-3f);

    // A screen built on the dock layout itself stays; its children rise.
    auto* screen = new Tovk::cDockLayout(Tovk::eDockLayout::FitCenter, {1500, 1000}, true);
    auto* piece = new Tovk::cSprite(manager->getWhiteImage());
    piece->setPosition({750.0f, 500.0f});
    // The child has to be in the screen before the fade starts, since the slide is given to the
    // children the layout has at that moment.
    screen->addChild(piece, 0);
    root->addChild(screen, 1);
    const sGuiVec2 screenAt = screen->getPosition();
    FadeInHier(screen, 0.0f, 0.2f, true, -1.0f);
    EXPECT_EQ(piece->getPosition().y, 440.0f);
    EXPECT_EQ(screen->getPosition().y, screenAt.y);
    run(0.22f);
    EXPECT_NEAR(piece->getPosition().y, 500.0f, 1e-3f);
    EXPECT_EQ(screen->getPosition().y, screenAt.y);

    // Without the slide nothing moves.
    FadeInHier(widget, 0.0f, 0.2f, false, -1.0f);
    EXPECT_NEAR(widget->getPosition().y, 200.0f, 1e-3f);
}

TEST_F(GuiAnimations, FadeOutWithRemovalStopsInputAtOnce)
{
    ASSERT_TRUE(widget->getActive());
    FadeOutHier(widget, 0.0f, 0.2f, true, true);
    EXPECT_FALSE(widget->getActive()); // before the fade ends
    run(0.1f);
    EXPECT_NEAR(widget->getOpacityHier(), 0.5f, 1e-4f);
    // At half time the squared ease has covered 0.5 * 0.5 = 0.25 of the 60 units, so the widget
    // stands at 215.
    EXPECT_NEAR(widget->getPosition().y, 200.0f + 60.0f * 0.25f, 1e-3f); // eased by the square
    EXPECT_EQ(widget->getParent(), root.get());
    run(0.12f);
    EXPECT_EQ(widget->getParent(), nullptr);

    auto* kept = new cWidget();
    root->addChild(kept, 0);
    // With both flags off the widget fades to nothing but keeps its input and its place in the
    // tree, so the caller still has it to deal with.
    FadeOutHier(kept, 0.0f, 0.2f, false, false);
    EXPECT_TRUE(kept->getActive());
    run(0.3f);
    EXPECT_EQ(kept->getOpacityHier(), 0.0f);
    EXPECT_EQ(kept->getParent(), root.get());
}

TEST_F(GuiAnimations, BounceEndsAtScaleOneThroughItsTargets)
{
    // The start scale of 3 has no part in the targets; the first step leads from it to 1.2.
    widget->setScale(3.0f);
    AnimateBounceScale(widget, 1.2f);
    // The targets at the end of each 0.2 s step, by the formulas: 1.2, 1/1.13, 1.09, 1/1.05, 1.02, 1.
    const float targets[] = {1.2f, 1.0f / 1.13f, 1.09f, 1.0f / 1.05f, 1.02f, 1.0f};
    // The targets swing above and below 1 by less each time: 1.2, 0.885, 1.09, 0.952, 1.02, 1.
    // Each pass of the loop ends on one of them.
    for (float target : targets)
    {
        run(0.2f);
        EXPECT_NEAR(widget->getScale(), target, 1e-3f);
    }
    // On the way a tolerance is enough, but the resting scale must be exactly 1 on both axes and
    // stay there.
    run(0.5f);
    EXPECT_EQ(widget->getScale(), 1.0f);
    EXPECT_EQ(widget->getScaleXY().y, 1.0f);
}

TEST_F(GuiAnimations, ColourPulsesAroundTheColourItHad)
{
    widget->setColor(Tovk::sGuiColor3f{0.8f, 0.4f, 0.2f});
    AnimateColorHighlight(widget);
    run(0.25f);
    // Half way of an in-out ease of power 2 is half way.
    EXPECT_NEAR(widget->getColor().r, 0.8f * 0.875f, 1e-3f);
    // The low point is 0.75 of the starting colour and the high point 1.2 of it, so red goes 0.8,
    // 0.6, 0.96 and back to 0.6. Both are measured from the colour at the start, so repeating does
    // not drift.
    run(0.25f);
    EXPECT_NEAR(widget->getColor().r, 0.6f, 3e-3f);
    EXPECT_NEAR(widget->getColor().g, 0.3f, 3e-3f);
    run(0.5f);
    EXPECT_NEAR(widget->getColor().r, 0.96f, 3e-3f);
    EXPECT_NEAR(widget->getColor().b, 0.24f, 3e-3f);
    run(0.5f); // and again, for ever
    EXPECT_NEAR(widget->getColor().r, 0.6f, 3e-3f);
    // The endless pulse is a single repeating action; the count does not grow with the cycles.
    EXPECT_EQ(widget->getActionCount(), 1);
}

TEST_F(GuiAnimations, InOutSpritePopsInHoldsAndGoes)
{
    widget->setVisible(false);
    // The stretch starts 1.0 s after the 0.5 s delay, at 1.5 s, and the pop and the hold share
    // that second. The checks fall at 0.4, 0.7, 0.9, 1.7 and 1.92 s.
    AnimateInOutSprite(widget, 0.5f, 1.0f, 2.0f);
    run(0.4f);
    EXPECT_FALSE(widget->getVisible());
    run(0.3f); // 0.2 s into the pop
    EXPECT_TRUE(widget->getVisible());
    EXPECT_NEAR(widget->getScaleXY().x, 3.4f, 1e-3f);
    run(0.2f);
    EXPECT_NEAR(widget->getScaleXY().y, 2.0f, 1e-3f);
    run(0.8f); // 1.7 s: 0.2 s into the stretch
    EXPECT_NEAR(widget->getScaleXY().x, 4.0f, 1e-3f);
    EXPECT_NEAR(widget->getScaleXY().y, 2.0f, 1e-3f);
    EXPECT_EQ(widget->getParent(), root.get());
    run(0.22f);
    EXPECT_EQ(widget->getParent(), nullptr);
}

TEST_F(GuiAnimations, SpinEffectTurnsInShakesAndIsRemoved)
{
    // The expected opacity below counts from zero: 0.25 s into a fade of 0.325 s gives 0.769.
    widget->setOpacity(0.0f);
    AnimateSpriteSpinEffect(widget, 0.1f, 1.0f, true);
    ASSERT_NE(widget->getActionByTag(5), nullptr); // the shake, by its tag
    run(0.1f);
    run(0.125f);
    // The turn takes 0.25 s after the 0.1 s delay, so half of the starting angle is left at its
    // middle.
    EXPECT_NEAR(widget->getRotation(), -2.6179938f / 2.0f, 1e-3f);
    run(0.125f);
    EXPECT_NEAR(widget->getRotation(), 0.0f, 1e-4f);
    EXPECT_NEAR(widget->getOpacity(), 0.25f / 0.325f, 1e-3f);
    run(0.1f); // shaking: off its place by no more than 8
    const sGuiVec2 shaken = widget->getPosition();
    EXPECT_LE(std::hypot(shaken.x - 300.0f, shaken.y - 200.0f), 8.0f + 1e-3f);
    run(0.45f); // the shake ended back on its place
    EXPECT_NEAR(widget->getPosition().x, 300.0f, 1e-3f);
    EXPECT_NEAR(widget->getPosition().y, 200.0f, 1e-3f);
    run(0.3f); // 1.2 s: 0.1 s into the stretch
    EXPECT_NEAR(widget->getScaleXY().x, 1.5f, 1e-3f);
    EXPECT_NEAR(widget->getScaleXY().y, 1.0f, 1e-3f);
    run(0.32f);
    EXPECT_EQ(widget->getParent(), nullptr);
}

TEST_F(GuiAnimations, BurnoutSpritesStartUnseenOnTheirParent)
{
    // The sprites look their pictures up by name when they are created, so both files have to be
    // served first.
    files["images/star.png"] = guitest::png(guitest::solid(8, 8, {255, 255, 0, 255}), 8, 8);
    files["images/sheet.png"] = guitest::png(guitest::solid(64, 32, {255, 255, 0, 255}), 64, 32);
    CreateAnimatedSpriteBurnout(widget, {10.0f, 20.0f}, 0.5f, 1.0f, "images/star.png", 7, false);
    CreateAnimatedSpriteBurnout(widget, {30.0f, 40.0f}, {16.0f, 16.0f}, 5, 0.5f, 1.0f, "images/sheet.png", 8,
                                true);
    ASSERT_EQ(widget->getChildCount(), 2);
    auto* star = widget->getChildByIndex<Tovk::cSprite>(0);
    auto* tile = widget->getChildByIndex<Tovk::cAnimSprite>(1);
    ASSERT_NE(star, nullptr);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(star->getOpacity(), 0.0f);
    EXPECT_EQ(star->getZOrder(), 7);
    EXPECT_EQ(star->getPosition().y, 20.0f);
    EXPECT_EQ(tile->getTileIndex().x, 1.0f); // tile 5 of 4 columns
    EXPECT_EQ(tile->getTileIndex().y, 1.0f);
    // The last argument decides whether the sprite shakes; the tag used for the shake shows it.
    EXPECT_EQ(star->getActionByTag(5), nullptr);
    EXPECT_NE(tile->getActionByTag(5), nullptr);
    run(2.0f);
    EXPECT_EQ(widget->getChildCount(), 0);
}

TEST_F(GuiAnimations, RandomByShrinksToTheStartValue)
{
    auto* shake = GuiRandomBy(1.0f, cWidget::getPropertyPosition(), 20.0f);
    widget->runAction(shake);
    // The frames are stepped singly rather than through run, because the bound is checked after
    // each one. It shrinks evenly with time: 20 at the start, 10 after frame 25, and only the
    // tolerance after frame 50.
    for (int frame = 1; frame <= 50; ++frame)
    {
        manager->update(0.02f);
        const sGuiVec2 at = widget->getPosition();
        const float allowed = 20.0f * (1.0f - 0.02f * float(frame)) + 1e-3f;
        ASSERT_LE(std::hypot(at.x - 300.0f, at.y - 200.0f), allowed) << frame;
    }
    EXPECT_NEAR(widget->getPosition().x, 300.0f, 1e-4f);
    EXPECT_NEAR(widget->getPosition().y, 200.0f, 1e-4f);
}

TEST_F(GuiAnimations, PlaySoundActionStartsItsFileOnceAtItsPlaceInASequence)
{
    testsupport::GameFolders folders("guisound");
    Tovk::cAudioEngine audio;
    ASSERT_TRUE(audio.hasDevice());
    // Only differences from this count are checked, so sources that are already live do not
    // matter.
    const int before = audio.getLiveSourceCount();
    // The sound is due at 0.1 s, between the checks at 0.08 and 0.12 s. The trailing 0.5 s delay
    // keeps the sequence running up to the last check, where a sound restarted on each frame would
    // show as extra sources. The closing nullptr ends the argument list.
    widget->runAction(new Tovk::cGuiSequence(new Tovk::cGuiDelay(0.1f),
                                             new cGuiPlaySoundAction("sounds/gempick.wav", 0.5f, 1.2f),
                                             new Tovk::cGuiDelay(0.5f), nullptr));
    widget->runAction(new Tovk::cGuiSequence(new cGuiPlaySoundAction("", 1.0f, 1.0f), nullptr));
    run(0.08f);
    EXPECT_EQ(audio.getLiveSourceCount(), before); // nothing for the empty name, nothing yet for the file
    run(0.04f);
    EXPECT_EQ(audio.getLiveSourceCount(), before + 1);
    run(0.3f);
    EXPECT_EQ(audio.getLiveSourceCount(), before + 1); // once, not every frame
    // The audio engine is a local and is destroyed before TearDown drops the widget, so the
    // unfinished sequence is stopped while the engine still exists.
    widget->stopAllActions();
}

} // namespace
