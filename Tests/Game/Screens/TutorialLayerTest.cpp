// The hint overlay over a screen of buttons: it dims everything but the widgets it highlights, lets
// only the chosen ones be pressed, swallows every other event and forgets widgets that die.

#include "../Gui/GameGuiRig.h"

#include "Core/gui/widgets/cSprite.h"
#include "Game/Gui/cButtonNormal.h"
#include "Game/Screens/cTutorialLayer.h"

namespace
{

using gamegui::GameGuiRig;
using Tovk::cLocalizedString;

class TutorialLayer : public GameGuiRig
{
protected:
    void SetUp() override
    {
        GameGuiRig::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        servePicture("images/white.png", 16, 16, {255, 255, 255, 255});
        servePicture("images/Button_200.png", 200, 80, {40, 160, 40, 255});
        servePicture("images/pointer.png", 32, 32, {255, 255, 255, 255});

        // A white screen with three buttons in a row, under a layout that moves them.
        auto* backdrop = new Tovk::cSprite("images/white.png");
        backdrop->setScale(200.0f);
        backdrop->setPosition({640.0f, 360.0f});
        root->addChild(backdrop, 0);
        panel = new Tovk::cWidget();
        panel->setPosition({100.0f, 200.0f});
        root->addChild(panel, 1);
        for (int i = 0; i < 3; ++i)
        {
            buttons[i] = new cButtonNormal("images/Button_200.png", cLocalizedString("", Tovk::FromFLOC));
            buttons[i]->setPosition({200.0f + 350.0f * float(i), 100.0f});
            buttons[i]->mOnPressed.addNonManagedHandler(
                Tovk::cEvent<Tovk::cButton*>::tDelegate(this, &TutorialLayer::pressed));
            panel->addChild(buttons[i], 1, i);
        }
        layer = new cTutorialLayer(Tovk::eDockLayout::FitCenter, {1500.0f, 1000.0f});
        layer->addFakeChild(buttons[0], true);
        layer->addFakeChild(buttons[1], false);
        layer->show();
    }

public:
    void pressed(Tovk::cButton* button) { presses.push_back(int(button->getTag())); }
    bool ownHandler(Tovk::cWidget*, Tovk::sGuiEvent& event)
    {
        ownEvents.push_back(event.type);
        return false;
    }

protected:
    void tapButton(int i)
    {
        const Tovk::sGuiVec2 p = windowPoint(buttons[i], {100.0f, 40.0f});
        tap(p.x, p.y);
    }

    Tovk::cWidget* panel = nullptr;
    cButtonNormal* buttons[3] = {};
    cTutorialLayer* layer = nullptr;
    std::vector<int> presses;
    std::vector<int> ownEvents;
};

TEST_F(TutorialLayer, StandsAboveEverythingDimmedBlackAtSixTenths)
{
    EXPECT_EQ(layer->getParent(), root.get());
    for (const auto& child : root->getChildren())
    {
        if (child.widget.get() != layer)
        {
            EXPECT_LT(child.widget->getZOrder(), layer->getZOrder());
        }
    }
    EXPECT_EQ(layer->getOpacity(), 0.6f);
    EXPECT_EQ(layer->getColor().r, 0.0f);
    EXPECT_EQ(layer->getColor().g, 0.0f);
    EXPECT_EQ(layer->getMode(), Tovk::eDockLayout::FitCenter);
    // The buttons stay where they were.
    EXPECT_EQ(buttons[0]->getParent(), panel);
}

TEST_F(TutorialLayer, OnlyHighlightedWidgetsThatTakeEventsCanBePressed)
{
    layer->setEventHandlerNonManaged(Tovk::cWidget::tEventHandler(this, &TutorialLayer::ownHandler));
    tapButton(0);
    tapButton(1); // highlighted, but not given events
    tapButton(2); // under the dim
    tap(10.0f, 10.0f);
    EXPECT_EQ(presses, std::vector<int>{0});
    // The three taps that no highlighted widget took reached the overlay's own handler, begin and end.
    EXPECT_EQ(ownEvents.size(), 6u);
}

TEST_F(TutorialLayer, WithoutAHandlerOfItsOwnEveryEventIsStillSwallowed)
{
    tapButton(2);
    push(key(Tovk::eGuiKey::Back));
    EXPECT_TRUE(presses.empty());
    tapButton(0);
    EXPECT_EQ(presses, std::vector<int>{0});
}

TEST_F(TutorialLayer, HighlightedWidgetsDrawOverTheDimAndTheRestIsDarkened)
{
    const std::vector<uint8_t> pixels = drawWindow();
    writePicture("tutorial_layer", pixels);
    const auto centreOf = [&](int i)
    {
        const Tovk::sGuiVec2 p = buttons[i]->convertToWorldSpace({100.0f, 40.0f});
        return at(pixels, int(p.x), int(p.y));
    };
    // The button's green (40, 160, 40) in full where highlighted, at 0.4 under the dim.
    EXPECT_NEAR(centreOf(0)[1], 160, 6);
    EXPECT_NEAR(centreOf(1)[1], 160, 6);
    EXPECT_NEAR(centreOf(2)[1], 64, 6);
    // White backdrop under the dim: 255 x 0.4.
    EXPECT_NEAR(at(pixels, 640, 650)[0], 102, 4);
}

TEST_F(TutorialLayer, AWidgetThatDiesIsNeitherDrawnNorOfferedEvents)
{
    panel->removeChild(buttons[0]);
    Tovk::cWidget::deleteUnreferencedWidgets();
    EXPECT_EQ(layer->getDrawnWidgets()[0].get(), nullptr);
    EXPECT_EQ(layer->getEventWidgets()[0].get(), nullptr);
    const std::vector<uint8_t> pixels = drawWindow();
    EXPECT_NEAR(at(pixels, 640, 650)[0], 102, 4);
    tap(300.0f, 420.0f);
    EXPECT_TRUE(presses.empty());

    layer->removeAllFakeChildren();
    EXPECT_TRUE(layer->getDrawnWidgets().empty());
    EXPECT_TRUE(layer->getEventWidgets().empty());
}

} // namespace
