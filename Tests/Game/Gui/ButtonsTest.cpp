/*
 * Checks the game's two button widgets, cButtonNormal and cButtonUpgrade, inside the GUI rig. The
 * fixture serves pictures of known size, and many expected positions and tile numbers follow from
 * those sizes. Tests place a widget under the root, send it touches, keys or controller changes,
 * run the clock where something is timed, and then read child widgets, handler counters or drawn
 * pixels.
 */
#include "GameGuiRig.h"

#include "Core/gui/widgets/WidgetResources.h"
#include "Core/gui/widgets/cAnimSprite.h"
#include "Core/gui/widgets/cLabel.h"
#include "Core/gui/widgets/cMultiLabel.h"
#include "Core/gui/widgets/cSprite.h"
#include "Core/object/cClassManager.h"
#include "Core/shell/ControllerDispatcher.h"
#include "Game/Gui/cButtonNormal.h"
#include "Game/Gui/cButtonUpgrade.h"
#include "Support/JavaVm.h"

#include <memory>

namespace
{

using gamegui::GameGuiRig;
using Tovk::cLocalizedString;
using Tovk::sGuiVec2;
using Tovk::eGuiEventType::TouchBegin;
using Tovk::eGuiEventType::TouchCancel;
using Tovk::eGuiEventType::TouchEnd;

cLocalizedString text(const char* t)
{
    return cLocalizedString(t, Tovk::FromFLOC);
}

class Buttons : public GameGuiRig
{
protected:
    void SetUp() override
    {
        // A fatal failure inside the base SetUp returns from that function alone, so it is checked
        // here before the pictures are served.
        GameGuiRig::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        servePicture("images/Button_200.png", 200, 80, {40, 160, 40, 255}, 4);
        servePicture("images/other.png", 120, 60, {160, 40, 40, 255});
        servePicture("images/pointer.png", 32, 32, {255, 255, 255, 255});
        servePicture("images/controller_buttons.png", 128, 64, {200, 200, 0, 255});
        servePicture("images/upgrade.png", 400, 200, {30, 30, 120, 255});
        servePicture("images/slider.png", 320, 256, {90, 90, 90, 255});
    }

    /// The button in the root at the window's centre.
    template <class T> T* place(T* widget)
    {
        // The window centre is (640, 360). Tests turn widget coordinates into window coordinates
        // with windowPoint before they send a touch.
        widget->setPosition({640.0f, 360.0f});
        root->addChild(widget, 0);
        return widget;
    }

public:
    int presses = 0;
    // The handlers are public because each TEST_F is a derived class, and C++ does not let it form
    // &Buttons::onPressed from a protected member of its base.
    void onPressed(Tovk::cButton*) { ++presses; }
    int lefts = 0;
    int rights = 0;
    void onLeft(cButtonUpgrade*) { ++lefts; }
    void onRight(cButtonUpgrade*) { ++rights; }
};

TEST_F(Buttons, ConstructorsChooseTheGamesPictureAndFont)
{
    Tovk::cImage* given = manager->loadResource<Tovk::cImage>("images/other.png", false);
    struct Row
    {
        const char* what;
        std::function<cButtonNormal*()> make;
        const char* image;
        const char* font;
    };
    // The picture and font defaults come in with the text: the empty constructor sets neither, a
    // text alone brings both, and a given picture or font replaces just its own default.
    const Row rows[] = {
        {"empty", [] { return new cButtonNormal(); }, "", ""},
        {"text only", [] { return new cButtonNormal(text("PLAY")); }, "images/Button_200.png",
         "fonts/font_luckiest.fnt"},
        {"image object", [given] { return new cButtonNormal(given, text("PLAY")); }, "images/other.png",
         "fonts/font_luckiest.fnt"},
        {"image name", [] { return new cButtonNormal("images/other.png", text("PLAY")); }, "images/other.png",
         "fonts/font_luckiest.fnt"},
        {"image and font",
         [] { return new cButtonNormal("images/other.png", text("PLAY"), "fonts/font_big.fnt"); },
         "images/other.png", "fonts/font_big.fnt"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        Tovk::shared_ptr<cButtonNormal> button = row.make();
        EXPECT_EQ(Tovk::GuiResourceName(button->getImage()), row.image);
        EXPECT_EQ(Tovk::GuiResourceName(button->getFont()), row.font);
        // The empty row has no picture to load and skips these checks.
        if (*row.image)
        {
            EXPECT_NE(button->getImage()->getWidth(), 0); // the picture was found and loaded
            EXPECT_NE(button->getFont(), nullptr);
        }
        // A game button is still the toolkit's button, focusable as any.
        EXPECT_TRUE(button->isStateEnabled(Tovk::eWidgetFlags::Focusable));
    }
}

TEST_F(Buttons, RegisteredUnderTheirParentsWithNothingOfTheirOwn)
{
    // A function-local static runs its initialiser once per process, so repeating the test does
    // not register the classes a second time.
    static const bool registered = []
    {
        cButtonNormal::registerClass();
        cButtonUpgrade::registerClass();
        return true;
    }();
    ASSERT_TRUE(registered);
    struct Row
    {
        const char* name;
        const char* parent;
    };
    for (const Row& row : {Row{"cButtonNormal", "cButton"}, Row{"cButtonUpgrade", "cWidget"}})
    {
        SCOPED_TRACE(row.name);
        Tovk::cClassInfo* record = Tovk::cClassManager::getClassInfo(row.name);
        ASSERT_NE(record, nullptr);
        ASSERT_NE(record->getParent(), nullptr);
        EXPECT_EQ(record->getParent()->getName(), row.parent);
        // Comparing the property lists with those of the parent shows that neither class adds a
        // property of its own.
        EXPECT_EQ(record->getProperties(), record->getParent()->getProperties());
        Tovk::shared_ptr<Tovk::cObject> made = Tovk::cClassManager::create(row.name);
        ASSERT_NE(made, nullptr);
        EXPECT_STREQ(made->getClassName(), row.name);
    }
}

TEST_F(Buttons, ControllerPictureShowsWhileAControllerIsConnected)
{
    testsupport::JavaVm::env();
    shell::ControllerDispatcher::create();
    shell::ControllerDispatcher* controllers = shell::ControllerDispatcher::sharedControllerDispatcher();
    ASSERT_NE(controllers, nullptr);
    // The dispatcher is shared, so controllers connected earlier could still be there. They are
    // removed so the first check starts with none.
    while (controllers->getControllerCount() > 0)
        controllers->onDisconnected(controllers->getControllerID(0));

    struct Row
    {
        int controllerButton;
        int tile;          ///< -1: no picture
        int alternateTile; ///< For a controller of type 1.
    };
    // The sheet is 128 x 64 with 32-pixel tiles, so it has two rows of four. Type 1 uses the tile
    // four further on, which is the same column in the second row. Controller buttons 7 and 0 have
    // no picture.
    const Row rows[] = {{1, 0, 4}, {2, 1, 5}, {12, 2, 6}, {13, 3, 7}, {7, -1, -1}, {0, -1, -1}};
    std::vector<cButtonNormal*> buttons;
    for (const Row& row : rows)
    {
        buttons.push_back(place(new cButtonNormal(text("GO"))));
        buttons.back()->setShortcut(Tovk::eGuiKey::None, row.controllerButton);
    }
    auto icon = [&](std::size_t i) { return buttons[i]->getChildByTag<Tovk::cAnimSprite>(1); };

    // The first check comes after 0.5 s: at 0.4 s no icon exists yet, and at 0.6 s each mapped
    // button has one, still hidden because no controller is connected.
    run(0.4f);
    for (std::size_t i = 0; i < buttons.size(); ++i)
        EXPECT_EQ(icon(i), nullptr) << "checked only every 0.5 s";
    run(0.2f);
    for (std::size_t i = 0; i < buttons.size(); ++i)
    {
        SCOPED_TRACE(rows[i].controllerButton);
        if (rows[i].tile < 0)
        {
            EXPECT_EQ(icon(i), nullptr);
            continue;
        }
        ASSERT_NE(icon(i), nullptr);
        EXPECT_FALSE(icon(i)->getVisible()); // nothing connected
        EXPECT_EQ(Tovk::GuiResourceName(icon(i)->getImage()), "images/controller_buttons.png");
        EXPECT_EQ(icon(i)->getContentSize().x, 32.0f);
        EXPECT_EQ(icon(i)->getPosition().x, 0.0f);
        // The icon sits on the left edge at half the button's height.
        EXPECT_EQ(icon(i)->getPosition().y, buttons[i]->getContentSize().y / 2.0f);
    }

    // The same buttons go through both types, so an existing icon has to switch tiles. For
    // controller button 2 that is tile 1, at (1, 0), and then tile 5, at (5 % 4, 5 / 4) = (1, 1).
    for (int type : {0, 1})
    {
        controllers->onConnected(40 + type, type);
        run(0.5f);
        for (std::size_t i = 0; i < buttons.size(); ++i)
        {
            SCOPED_TRACE(rows[i].controllerButton);
            if (rows[i].tile < 0)
            {
                EXPECT_EQ(icon(i), nullptr);
                continue;
            }
            ASSERT_NE(icon(i), nullptr);
            EXPECT_TRUE(icon(i)->getVisible());
            const int tile = type == 1 ? rows[i].alternateTile : rows[i].tile;
            // Four tiles across the 128-pixel sheet.
            EXPECT_EQ(icon(i)->getTileIndex().x, float(tile % 4)) << "type " << type;
            EXPECT_EQ(icon(i)->getTileIndex().y, float(tile / 4)) << "type " << type;
            EXPECT_EQ(buttons[i]->getChildCount(), 1); // one picture, however often checked
        }
        controllers->onDisconnected(40 + type);
        run(0.5f);
        // Disconnecting hides the icon but keeps it as a child.
        EXPECT_FALSE(icon(0)->getVisible());
    }
}

TEST_F(Buttons, PointerFlashesWhereATouchLandsAndFades)
{
    cButtonNormal* button = place(new cButtonNormal(text("GO")));
    // Touches up to 25 beyond the 200-wide picture count as hits. The points at x 210 and x 240
    // lie on either side of that limit.
    button->setTouchExtend({25.0f, 25.0f, 25.0f, 25.0f});
    button->mOnPressed.addNonManagedHandler(
        Tovk::cEvent<Tovk::cButton*>::tDelegate(this, &Buttons::onPressed));
    ASSERT_EQ(button->getContentSize().x, 200.0f);

    // Right of the picture by 10, inside the touch extension: a flash and a press.
    const sGuiVec2 beside = windowPoint(button, {210.0f, 40.0f});
    push(touch(TouchBegin, beside.x, beside.y));
    ASSERT_EQ(button->getChildCount(), 1);
    auto* flash = button->getChildByIndex<Tovk::cSprite>(0);
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(Tovk::GuiResourceName(flash->getImage()), "images/pointer.png");
    // (100, 40) is the middle of the 200 x 80 button, although the touch was at x 210.
    EXPECT_EQ(flash->getPosition().x, 100.0f);
    EXPECT_EQ(flash->getPosition().y, 40.0f);
    push(touch(TouchEnd, beside.x, beside.y));
    EXPECT_EQ(presses, 1);
    // Half the opacity is left after 0.16 s and the flash is gone by 0.32 s. From then on the
    // flash pointer must not be used, as the child has been removed.
    run(0.16f);
    EXPECT_NEAR(flash->getOpacity(), 0.5f, 0.04f);
    run(0.16f);
    EXPECT_EQ(button->getChildCount(), 0);

    // Beyond the extension: neither.
    const sGuiVec2 away = windowPoint(button, {240.0f, 40.0f});
    tap(away.x, away.y);
    EXPECT_EQ(button->getChildCount(), 0);
    EXPECT_EQ(presses, 1);

    // A touch that never ends still loses its flash.
    const sGuiVec2 middle = windowPoint(button, {100.0f, 40.0f});
    // This touch gets no end event. The fade runs on time alone, so the flash goes while the
    // button stays held and no press is counted.
    push(touch(TouchBegin, middle.x, middle.y, 3));
    EXPECT_EQ(button->getChildCount(), 1);
    run(0.32f);
    EXPECT_EQ(button->getChildCount(), 0);
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(button->isHeld());
}

TEST_F(Buttons, UpgradeButtonSidesAndKeysRaiseLeftAndRight)
{
    auto* upgrade = place(new cButtonUpgrade("images/upgrade.png", {0.0f, 0.0f, 300.0f, 100.0f}));
    upgrade->mOnLeft.addNonManagedHandler(Tovk::cEvent<cButtonUpgrade*>::tDelegate(this, &Buttons::onLeft));
    upgrade->mOnRight.addNonManagedHandler(Tovk::cEvent<cButtonUpgrade*>::tDelegate(this, &Buttons::onRight));
    // The size comes from the 300 x 100 picture rectangle, not from the 400 x 200 sheet.
    EXPECT_EQ(upgrade->getContentSize().x, 300.0f);
    EXPECT_EQ(upgrade->getAnchorPoint().x, 0.5f);

    // Without side zones every touch falls in the middle.
    sGuiVec2 at = windowPoint(upgrade, {2.0f, 50.0f});
    tap(at.x, at.y);
    EXPECT_EQ(lefts + rights, 0);

    // With a width of 50 on a 300-wide button, the left zone ends at x 50 and the right one starts
    // at x 250; 49 and 251 test just inside them.
    upgrade->setSideZoneWidth(50.0f);
    struct Row
    {
        float x;
        int endType; ///< A cancelled touch counts as an ended one.
        int lefts, rights;
    };
    // The counts are running totals, so the rows depend on their order. The touch at 150 lies in
    // neither zone and leaves them at 1 and 1.
    const Row rows[] = {{10.0f, TouchEnd, 1, 0},   {290.0f, TouchEnd, 1, 1}, {150.0f, TouchEnd, 1, 1},
                        {49.0f, TouchEnd, 2, 1},   {251.0f, TouchEnd, 2, 2}, {280.0f, TouchCancel, 2, 3},
                        {20.0f, TouchCancel, 3, 3}};
    for (const Row& row : rows)
    {
        at = windowPoint(upgrade, {row.x, 50.0f});
        Tovk::sGuiEvent begin = touch(TouchBegin, at.x, at.y);
        Tovk::sGuiEvent end = touch(row.endType, at.x, at.y);
        manager->pushEvent(begin);
        manager->pushEvent(end);
        EXPECT_EQ(lefts, row.lefts) << row.x;
        EXPECT_EQ(rights, row.rights) << row.x;
    }
    // Touches outside it are not its own.
    Tovk::sGuiEvent outside = touch(TouchBegin, 640.0f, 100.0f);
    EXPECT_FALSE(upgrade->handleEvent(outside));

    // The arrow keys only while it has the focus.
    Tovk::sGuiEvent right = key(Tovk::eGuiKey::Right);
    EXPECT_FALSE(upgrade->handleEvent(right));
    upgrade->setStateEnabled(Tovk::eWidgetFlags::Focused, true);
    EXPECT_TRUE(upgrade->handleEvent(right));
    Tovk::sGuiEvent left = key(Tovk::eGuiKey::Left);
    EXPECT_TRUE(upgrade->handleEvent(left));
    Tovk::sGuiEvent other = key(Tovk::eGuiKey::Confirm);
    EXPECT_FALSE(upgrade->handleEvent(other));
    // Each key adds one to the 3 from the touches. The Right key sent before the focus was set
    // counted for nothing.
    EXPECT_EQ(lefts, 4);
    EXPECT_EQ(rights, 4);
}

TEST_F(Buttons, UpgradeButtonTextsAreMadeOnce)
{
    auto* upgrade = place(new cButtonUpgrade("images/upgrade.png", {0.0f, 0.0f, 300.0f, 100.0f}));
    upgrade->setHeaderText(text("ARMOR"));
    upgrade->setHeaderText(text("SPEED"));
    upgrade->setValueText(text("12"));
    upgrade->setValueText(text("14"));
    // The children are the header bar, the header label and the value label. A second call changes
    // the existing text; making new widgets would give more than three.
    ASSERT_EQ(upgrade->getChildCount(), 3);
    Tovk::cAnimSprite* bar = upgrade->getHeaderBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(Tovk::GuiResourceName(bar->getImage()), "images/slider.png");
    EXPECT_EQ(bar->getContentSize().x, 320.0f);
    EXPECT_EQ(bar->getContentSize().y, 32.0f);
    EXPECT_EQ(bar->getUVOffset().y, 128.0f);
    // Half of the button's width of 300.
    EXPECT_EQ(bar->getPosition().x, 150.0f);
    EXPECT_EQ(bar->getPosition().y, 85.0f);
    EXPECT_EQ(bar->getAnchorPoint().y, 0.0f);
    EXPECT_EQ(upgrade->getHeaderLabel()->getText(), "SPEED");
    EXPECT_EQ(upgrade->getHeaderLabel()->getPosition().y, 88.0f);
    EXPECT_EQ(upgrade->getValueLabel()->getLocalizedText(), "14");
    EXPECT_EQ(upgrade->getValueLabel()->getMaxWidth(), 300.0f);
    EXPECT_EQ(upgrade->getValueLabel()->getPosition().y, 38.0f);
}

TEST_F(Buttons, UpgradeButtonDrawsItsPictureRectangleCentred)
{
    // A 100 x 40 rectangle of a two-colour sheet: its right half is the white part.
    std::vector<uint8_t> pixels = guitest::solid(200, 40, {255, 0, 0, 255});
    // Raising green and blue to 255 turns the red pixels from x 100 on white. Each pixel has four
    // bytes, so + 1 is green and + 2 is blue.
    for (int y = 0; y < 40; ++y)
        for (int x = 100; x < 200; ++x)
            pixels[(size_t(y) * 200 + size_t(x)) * 4 + 1] = 255,
                                                       pixels[(size_t(y) * 200 + size_t(x)) * 4 + 2] = 255;
    // The sheet has to be in files before the button asks for it by name.
    files["images/sheet2.png"] = guitest::png(pixels, 200, 40);
    auto* upgrade = new cButtonUpgrade("images/sheet2.png", {100.0f, 0.0f, 100.0f, 40.0f});
    // The widget covers 100 to 200 in both directions, and the 40-high picture is centred from y
    // 130 to 170. The points at y 120 and 175 fall in the empty bands, and x 205 lies past the
    // right edge.
    upgrade->setContentSize({100.0f, 100.0f}); // taller than the picture: it stands in the middle
    upgrade->setAnchorPoint({0.0f, 0.0f});
    upgrade->setPosition({100.0f, 100.0f});
    root->addChild(upgrade, 0);
    const std::vector<uint8_t> frame = drawWindow();
    // Both halves of the sheet are full in red, so it is the green value that shows the right half
    // was drawn.
    EXPECT_GE(at(frame, 150, 150)[1], 250); // the rectangle's white, not the red half
    EXPECT_GE(at(frame, 150, 150)[0], 250);
    EXPECT_EQ(at(frame, 150, 120), (std::array<int, 3>{0, 0, 0})); // below it: the 30 left empty
    EXPECT_EQ(at(frame, 150, 175), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(at(frame, 205, 150), (std::array<int, 3>{0, 0, 0}));
}

} // namespace
