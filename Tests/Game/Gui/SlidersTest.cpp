// The garage's upgrade bar drawn on the real GUI renderer (each fill cut to its share of the frame,
// the border always covered) and the extended slider's whole-number display, its label refresh and
// its stepping.

#include "GameGuiRig.h"

#include "Core/gui/manager/sGuiEvent.h"
#include "Core/gui/widgets/cLabel.h"
#include "Game/Gui/cSliderEx.h"
#include "Game/Gui/cSliderUpgrade.h"

namespace
{

using gamegui::GameGuiRig;

class Sliders : public GameGuiRig
{
protected:
    void SetUp() override
    {
        GameGuiRig::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        // Three bands of ten rows: the current fill, the frame, the next fill.
        std::vector<uint8_t> pixels;
        const std::array<uint8_t, 4> bands[] = {{0, 220, 0, 255}, {40, 40, 40, 255}, {230, 230, 0, 255}};
        for (const auto& band : bands)
            for (int i = 0; i < 100 * 10; ++i)
                pixels.insert(pixels.end(), band.begin(), band.end());
        files["images/bar.png"] = guitest::png(pixels, 100, 30);
        servePicture("images/track.png", 100, 20, {80, 80, 200, 255});
    }

    /// The bar four times its size at the window's centre: 400 x 40 pixels from x 440.
    cSliderUpgrade* makeBar(float value, float next, float border)
    {
        auto* bar = new cSliderUpgrade("images/bar.png", {0, 10, 100, 10}, {0, 0, 100, 10}, {0, 20, 100, 10});
        bar->setBaseBorder(border);
        bar->setValue(value);
        bar->setNextUpgradeValue(next);
        bar->setScale(4.0f);
        bar->setPosition({640.0f, 360.0f});
        root->addChild(bar, 1);
        return bar;
    }

    /// The colour at a fraction of the bar's length, on its middle row.
    static std::array<int, 3> along(const std::vector<uint8_t>& pixels, float fraction)
    {
        return at(pixels, int(440.0f + 400.0f * fraction), 360);
    }

    /// Within the renderer's rounding of a colour.
    static bool looksLike(const std::array<int, 3>& seen, const std::array<int, 3>& wanted)
    {
        for (int c = 0; c < 3; ++c)
            if (std::abs(seen[c] - wanted[c]) > 3)
                return false;
        return true;
    }

    static constexpr std::array<int, 3> kFill{0, 220, 0};
    static constexpr std::array<int, 3> kFrame{40, 40, 40};
    static constexpr std::array<int, 3> kNext{230, 230, 0};
};

TEST_F(Sliders, TheUpgradeBarCutsEachFillToItsValue)
{
    makeBar(0.5f, 0.8f, 0.0f);
    const std::vector<uint8_t> pixels = drawWindow();
    EXPECT_TRUE(looksLike(along(pixels, 0.25f), kFill));
    EXPECT_TRUE(looksLike(along(pixels, 0.45f), kFill));
    EXPECT_TRUE(looksLike(along(pixels, 0.55f), kNext));
    EXPECT_TRUE(looksLike(along(pixels, 0.75f), kNext));
    EXPECT_TRUE(looksLike(along(pixels, 0.85f), kFrame));
}

TEST_F(Sliders, AtValueNoughtTheBorderStillShows)
{
    cSliderUpgrade* bar = makeBar(0.0f, 0.0f, 10.0f);
    // border + value x (frame - 2 border): 10 units of 100 at 0, 10 + 0.5 x 80 = 50 at 0.5.
    EXPECT_FLOAT_EQ(bar->fillWidth(0.0f), 10.0f);
    EXPECT_FLOAT_EQ(bar->fillWidth(0.5f), 50.0f);
    const std::vector<uint8_t> pixels = drawWindow();
    EXPECT_TRUE(looksLike(along(pixels, 0.05f), kFill));
    EXPECT_TRUE(looksLike(along(pixels, 0.15f), kFrame));
}

TEST_F(Sliders, TheUpgradeBarsValuesAreHeldToTheBar)
{
    cSliderUpgrade bar;
    bar.setValue(1.5f);
    bar.setNextUpgradeValue(-1.0f);
    EXPECT_EQ(bar.getValue(), 1.0f);
    EXPECT_EQ(bar.getNextUpgradeValue(), 0.0f);
    EXPECT_TRUE(bar.isStateEnabled(Tovk::eWidgetFlags::Focusable));
}

TEST_F(Sliders, TheDisplayValueIsTheMiddleOfItsShareOfTheTrack)
{
    auto* slider =
        new cSliderEx("images/track.png", {0, 0, 100, 20}, {0, 0, 100, 20}, Tovk::eSliderType::Fill);
    root->addChild(slider, 1);
    slider->setValueDisplayRange(0, 10);
    slider->setDisplayValue(10);
    EXPECT_FLOAT_EQ(slider->getValue(), 10.5f / 11.0f);
    EXPECT_EQ(slider->getDisplayValue(), 10);
    for (int v = 0; v <= 10; ++v)
    {
        slider->setDisplayValue(v);
        EXPECT_EQ(slider->getDisplayValue(), v);
    }
    slider->setValue(0.04f);
    EXPECT_EQ(slider->getDisplayValue(), 0);
}

TEST_F(Sliders, TheValueLabelFollowsTheValueRangeAndFormat)
{
    auto* slider =
        new cSliderEx("images/track.png", {0, 0, 100, 20}, {0, 0, 100, 20}, Tovk::eSliderType::Fill);
    root->addChild(slider, 1);
    EXPECT_EQ(slider->getValueLabel(), nullptr); // no range, no label
    slider->setValueDisplayRange(0, 5);
    ASSERT_NE(slider->getValueLabel(), nullptr);
    EXPECT_EQ(slider->getValueLabel()->getText(), "0");

    slider->setDisplayFormat("%d%%");
    slider->setValue(1.0f);
    run(0.05f);
    EXPECT_EQ(slider->getValueLabel()->getText(), "5%");
    // A label changed by hand stays until the value changes again.
    slider->getValueLabel()->setText(Tovk::cLocalizedString("kept", Tovk::FromFLOC));
    run(0.05f);
    EXPECT_EQ(slider->getValueLabel()->getText(), "kept");

    slider->setValueDisplayRange(5, 5);
    EXPECT_EQ(slider->getValueLabel(), nullptr);
    slider->setValueDisplayRange(0, 5);
    EXPECT_NE(slider->getValueLabel(), nullptr);
}

TEST_F(Sliders, SteppingMovesByOneWholeValue)
{
    auto* slider =
        new cSliderEx("images/track.png", {0, 0, 100, 20}, {0, 0, 100, 20}, Tovk::eSliderType::FillStep);
    slider->setBaseBorder(20.0f);
    slider->setPosition({640.0f, 360.0f});
    root->addChild(slider, 1);
    slider->setValueDisplayRange(0, 4);
    slider->setDisplayValue(2);
    slider->setStepping(true);
    struct sCounts
    {
        void changed(Tovk::cSlider*) { ++changes; }
        void ended(Tovk::cSlider*) { ++ends; }
        int changes = 0;
        int ends = 0;
    } counts;
    slider->mOnValueChanged.addNonManagedHandler(fastdelegate::MakeDelegate(&counts, &sCounts::changed));
    slider->mOnChangeEnded.addNonManagedHandler(fastdelegate::MakeDelegate(&counts, &sCounts::ended));

    // A tap beyond the track's right end (inside the slider's border) steps up; one inside the
    // track does nothing.
    const Tovk::sGuiVec2 right = windowPoint(slider, {95.0f, 10.0f});
    tap(right.x, right.y);
    run(0.02f);
    EXPECT_EQ(slider->getDisplayValue(), 3);
    const Tovk::sGuiVec2 middle = windowPoint(slider, {50.0f, 10.0f});
    tap(middle.x, middle.y);
    run(0.02f);
    EXPECT_EQ(slider->getDisplayValue(), 3);
    const Tovk::sGuiVec2 left = windowPoint(slider, {5.0f, 10.0f});
    tap(left.x, left.y);
    run(0.02f);
    EXPECT_EQ(slider->getDisplayValue(), 2);
    EXPECT_EQ(counts.changes, 2);
    EXPECT_EQ(counts.ends, 2);
}

} // namespace
