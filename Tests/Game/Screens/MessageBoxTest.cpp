/*
 * Checks the message box on the GUI rig: its layout for each type, its buttons and shortcut keys,
 * the ways to close it, and its drawn picture. A box is built by makeBox(), gets its buttons
 * through addButton() and enters the GUI tree only with show(). Taps and keys then travel through
 * the GUI to a button, whose tag becomes the box's mResult and reaches the fixture's onFinished().
 * That handler fills `results` and `parentsWhileRaised`, which the tests compare. Boxes need 0.25
 * s of run() to fade in before input is sent, and as long to fade out and leave the root.
 */
#include "../Gui/GameGuiRig.h"

#include "Core/gui/widgets/WidgetResources.h"
#include "Core/gui/widgets/cLabel.h"
#include "Core/gui/widgets/cMultiLabel.h"
#include "Core/gui/widgets/cSprite.h"
#include "Core/gui/widgets/cSprite9Patch.h"
#include "Game/Gui/cButtonNormal.h"
#include "Game/Screens/cMessageBox.h"

namespace
{

using gamegui::GameGuiRig;
using Tovk::cLocalizedString;
using Tovk::eGuiEventType::TouchBegin;
using Tovk::eGuiEventType::TouchEnd;

cLocalizedString text(const char* t)
{
    return cLocalizedString(t, Tovk::FromFLOC);
}

class MessageBox : public GameGuiRig
{
protected:
    void SetUp() override
    {
        GameGuiRig::SetUp();
        // The base SetUp can fail fatally and still return here, so this stops before pictures are
        // served to a rig that is not ready.
        ASSERT_FALSE(HasFatalFailure());
        servePicture("images/dialog_box.png", 64, 64, {70, 90, 140, 255}, 6);
        servePicture("images/Dialogue_header.png", 360, 64, {200, 120, 30, 255}, 3);
        servePicture("images/Button_200.png", 200, 80, {40, 160, 40, 255}, 4);
        servePicture("images/button_x.png", 56, 56, {190, 40, 40, 255}, 4);
        servePicture("images/pointer.png", 32, 32, {255, 255, 255, 255});
    }

    // The box is not shown yet and has no owner: a test either calls show(), which hands it to the
    // tree, or keeps it in a shared_ptr.
    cMessageBox* makeBox(eMessageBoxType::Enum type = eMessageBoxType::Centered, bool close = false)
    {
        auto* box = new cMessageBox(text("TITLE"), text("SOME MESSAGE"), type, 0.0f, close);
        // The handler is bound to the bare fixture pointer, so the fixture has to outlive the box.
        box->mOnFinished.addNonManagedHandler(
            Tovk::cEvent<cMessageBox*>::tDelegate(this, &MessageBox::onFinished));
        return box;
    }

public:
    void onFinished(cMessageBox* box)
    {
        results.push_back(box->mResult);
        // Still in the tree and at full strength while its handlers run.
        parentsWhileRaised.push_back(box->getParent());
    }

    /// Presses a button of the box with a tap at its centre.
    void tapButton(Tovk::cButton* button)
    {
        const Tovk::sGuiVec2 centre =
            windowPoint(button, {button->getContentSize().x / 2, button->getContentSize().y / 2});
        tap(centre.x, centre.y);
    }

    // One entry for each time a box finishes, so the size also shows that a second press raised
    // nothing.
    std::vector<int> results;
    std::vector<Tovk::cWidget*> parentsWhileRaised;
};

TEST_F(MessageBox, FrameAndMessageFollowTheType)
{
    struct Row
    {
        int type;
        float width, height;
        int align;
        float anchorY;
        float x, y, wrap;
    };
    // The wrap width leaves 20 at each side where the text starts at 20: 640 - 40 = 600 and 1200 -
    // 40 = 1160. Type 2 starts at 290 instead, and 290 + 520 ends 10 short of its 820 frame.
    const Row rows[] = {
        {0, 640, 320, 0, 1.0f, 20, 270, 600},  {1, 640, 320, 1, 0.5f, 20, 200, 600},
        {2, 820, 320, 0, 1.0f, 290, 250, 520}, {3, 1200, 640, 1, 1.0f, 20, 580, 1160},
        {7, 640, 320, 0, 1.0f, 20, 270, 600}, // any other value is type 0
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.type);
        // Never shown, so this pointer is the owner and frees the box at the end of the row.
        Tovk::shared_ptr<cMessageBox> box = makeBox(eMessageBoxType::Enum(row.type));
        Tovk::cSprite9Patch* frame = box->getDialog();
        ASSERT_EQ(box->getChildByTag(0), frame);
        EXPECT_EQ(frame->getContentSize().x, row.width);
        EXPECT_EQ(frame->getContentSize().y, row.height);
        // The middle of the 1500 x 1000 layout, whatever the size of the frame.
        EXPECT_EQ(frame->getPosition().x, 750.0f);
        EXPECT_EQ(frame->getPosition().y, 500.0f);
        EXPECT_EQ(frame->getOpacity(), 0.7f);
        EXPECT_EQ(frame->getZOrder(), 10);
        EXPECT_EQ(Tovk::GuiResourceName(frame->getImage()), "images/dialog_box.png");
        auto* message = frame->getChildByTag<Tovk::cMultiLabel>(1);
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->getLocalizedText(), "SOME MESSAGE");
        EXPECT_EQ(int(message->getAlignment()), row.align);
        EXPECT_EQ(message->getAnchorPoint().x, 0.0f);
        EXPECT_EQ(message->getAnchorPoint().y, row.anchorY);
        EXPECT_EQ(message->getPosition().x, row.x);
        EXPECT_EQ(message->getPosition().y, row.y);
        EXPECT_EQ(message->getMaxWidth(), row.wrap);
        EXPECT_EQ(message->getZOrder(), 100);

        // The header picture and the title stand centred on the frame's top edge.
        Tovk::cSprite* header = nullptr;
        Tovk::cLabel* title = nullptr;
        // Header and title are found by their types, and the last of each is kept; the frame is
        // expected to hold one of either.
        for (const Tovk::cWidget::sChild& child : frame->getChildren())
        {
            if (auto* sprite = Tovk::dyn_cast<Tovk::cSprite>(child.widget.get()))
                header = sprite;
            if (auto* label = Tovk::dyn_cast<Tovk::cLabel>(child.widget.get()))
                title = label;
        }
        ASSERT_NE(header, nullptr);
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(Tovk::GuiResourceName(header->getImage()), "images/Dialogue_header.png");
        EXPECT_EQ(header->getPosition().x, row.width / 2);
        EXPECT_EQ(header->getPosition().y, row.height);
        EXPECT_EQ(header->getZOrder(), 0);
        EXPECT_EQ(title->getText(), "TITLE");
        EXPECT_EQ(Tovk::GuiResourceName(title->getFont()), "fonts/font_big.fnt");
        EXPECT_EQ(title->getPosition().x, row.width / 2);
        EXPECT_EQ(title->getPosition().y, row.height);
        EXPECT_EQ(title->getZOrder(), 100);

        auto* dim = box->getChildByTag<Tovk::cSprite>(999);
        ASSERT_NE(dim, nullptr);
        // Scaled up this far, the half transparent black covers the window beyond the box's own
        // layout, whatever the window's shape.
        EXPECT_EQ(dim->getScale(), 1000.0f);
        EXPECT_EQ(dim->getOpacity(), 0.5f);
        EXPECT_EQ(dim->getColor().g, 0.0f);
        EXPECT_EQ(dim->getPosition().x, 160.0f);
        EXPECT_EQ(dim->getPosition().y, 240.0f);
        EXPECT_EQ(box->getMode(), Tovk::eDockLayout::FitCenter);
        EXPECT_EQ(box->getBaseVirtualSize().x, 1500.0f);
    }
}

TEST_F(MessageBox, ButtonsShareTheRowInEqualCells)
{
    struct Row
    {
        int count;
        std::vector<float> xs;
    };
    // 0.05 w + (i + 0.5) 0.9 w / n on a 640 frame.
    const Row rows[] = {{1, {320}}, {2, {176, 464}}, {3, {128, 320, 512}}};
    // On the 640 frame the row starts at 32 and is 576 wide. Two buttons get cells of 288, so
    // their centres are 32 + 144 = 176 and 32 + 432 = 464.
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.count);
        Tovk::shared_ptr<cMessageBox> box = makeBox();
        for (int i = 0; i < row.count; ++i)
            box->addButton(10 + i, text("B"));
        ASSERT_EQ(box->getButtons().size(), size_t(row.count));
        // Checked only after the last button is in: each new one moves those before it, as a
        // single button stands at 320 but goes to 176 when a second joins it.
        for (int i = 0; i < row.count; ++i)
        {
            cButtonNormal* button = box->getButtons()[size_t(i)];
            EXPECT_NEAR(button->getPosition().x, row.xs[size_t(i)], 1e-3f);
            EXPECT_EQ(button->getPosition().y, 65.0f);
            EXPECT_EQ(button->getTag(), 10 + i);
            EXPECT_EQ(button->getParent(), box->getDialog());
            EXPECT_EQ(button->getZOrder(), 1);
            EXPECT_EQ(Tovk::GuiResourceName(button->getImage()), "images/Button_200.png");
        }
    }
    // Key 321 means no key; any other code becomes the shortcut.
    Tovk::shared_ptr<cMessageBox> box = makeBox();
    EXPECT_EQ(box->addButton(1, text("A"), Tovk::eGuiKey::None)->getShortcutKey(), Tovk::eGuiKey::None);
    EXPECT_EQ(box->addButton(2, text("B"), 'y')->getShortcutKey(), int('y'));
    EXPECT_EQ(box->addButton(3, text("C"))->getShortcutKey(), Tovk::eGuiKey::None);
}

TEST_F(MessageBox, ABoxWithNoWayOutGetsOkOnTheBackKey)
{
    cMessageBox* box = makeBox();
    // show() adds the OK button itself, because the box has neither a button nor a close button
    // and could not be left otherwise.
    box->show();
    ASSERT_EQ(box->getButtons().size(), 1u);
    cButtonNormal* ok = box->getButtons()[0];
    EXPECT_EQ(ok->getTag(), 0);
    EXPECT_EQ(ok->getLocalizedText(), "OK");
    EXPECT_EQ(ok->getShortcutKey(), Tovk::eGuiKey::Back);
    EXPECT_EQ(ok->getPosition().x, 320.0f);
    EXPECT_EQ(box->getParent(), root.get());
    // No button has been pressed, and -1 cannot be mistaken for the OK button's 0.
    EXPECT_EQ(box->mResult, -1);

    run(0.25f); // faded in
    push(key(Tovk::eGuiKey::Back));
    EXPECT_EQ(results, (std::vector<int>{0}));
    EXPECT_EQ(parentsWhileRaised, (std::vector<Tovk::cWidget*>{root.get()}));
    // A second press while it fades does nothing.
    push(key(Tovk::eGuiKey::Back));
    EXPECT_EQ(results.size(), 1u);
    run(0.25f);
    // The fade-out is over and the box has left the root, so `box` must not be used from here on.
    EXPECT_EQ(root->getChildCount(), 0);
}

TEST_F(MessageBox, TheCloseButtonIsTheOnlyWayOutOfABoxThatHasIt)
{
    cMessageBox* box = makeBox(eMessageBoxType::Centered, true);
    box->show();
    // The close button counts as a way out, so show() adds no OK. It is not listed among the
    // buttons either and is found by its tag.
    EXPECT_TRUE(box->getButtons().empty());
    auto* close = box->getDialog()->getChildByTag<cButtonNormal>(-100);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(Tovk::GuiResourceName(close->getImage()), "images/button_x.png");
    EXPECT_EQ(close->getLocalizedText(), "");
    // The top right corner of the 640 x 320 frame, so part of the button hangs outside it.
    EXPECT_EQ(close->getPosition().x, 640.0f);
    EXPECT_EQ(close->getPosition().y, 320.0f);
    EXPECT_EQ(close->getTouchExtend().x, 25.0f);
    EXPECT_EQ(close->getTouchExtend().w, 25.0f);
    EXPECT_EQ(close->getShortcutKey(), Tovk::eGuiKey::Back);
    run(0.25f);
    tapButton(close);
    EXPECT_EQ(results, (std::vector<int>{-100}));
}

TEST_F(MessageBox, ATapOutsideTheFrameReachesNothingBehind)
{
    int behindPresses = 0;
    struct Counter
    {
        int* count;
        void onPressed(Tovk::cButton*) { ++*count; }
    } counter{&behindPresses};
    auto* behind = new cButtonNormal(text("BEHIND"));
    behind->setPosition({100.0f, 100.0f});
    behind->mOnPressed.addNonManagedHandler(
        Tovk::cEvent<Tovk::cButton*>::tDelegate(&counter, &Counter::onPressed));
    root->addChild(behind, 5);
    // GUI points count y from the bottom and window points from the top, hence the subtraction.
    // This first tap proves that the button can be hit while no box covers it.
    tap(100.0f, float(gamegui::kWindowHeight) - 100.0f);
    ASSERT_EQ(behindPresses, 1);

    cMessageBox* box = makeBox();
    box->addButton(4, text("YES"));
    box->addButton(5, text("NO"));
    box->show();
    EXPECT_GT(box->getZOrder(), behind->getZOrder());
    run(0.25f);
    tap(100.0f, float(gamegui::kWindowHeight) - 100.0f);
    EXPECT_EQ(behindPresses, 1);
    // The outside tap is swallowed but is no answer: the box stays open and raises nothing.
    EXPECT_TRUE(results.empty());
    tapButton(box->getButtons()[1]);
    EXPECT_EQ(results, (std::vector<int>{5}));
    EXPECT_EQ(box->mResult, 5);
}

TEST_F(MessageBox, PictureAt1280x720)
{
    cMessageBox* box = new cMessageBox(text("EXIT"), text("\nDO YOU REALLY WANT TO QUIT?"),
                                       eMessageBoxType::Centered, 50.0f, false);
    box->addButton(0, text("NO"));
    box->addButton(2, text("YES"));
    box->show();
    run(0.3f);
    const std::vector<uint8_t> frame = drawWindow();
    // Written before the checks, so the picture is there to look at when one of them fails.
    writePicture("message-box-1280x720", frame);
    // 1500 x 1000 fits 720 high: 0.72 a unit, 100 pixels either side. The frame's centre (750, 500)
    // lands at (640, 360); it shows the frame's blue through the 0.7 opacity over the dimmed black.
    const std::array<int, 3> middle = at(frame, 640, 330);
    // The dimmed background is black and adds nothing, so the frame's blue of 140 at 0.7 opacity
    // comes out at about 98.
    EXPECT_NEAR(middle[2], int(140 * 0.7f), 6);
    EXPECT_LT(middle[0], middle[2]);
    // The dim: the window's corner stays black.
    EXPECT_EQ(at(frame, 5, 5), (std::array<int, 3>{0, 0, 0}));
    // The two buttons' green at 65 units above the frame's bottom: (750 - 320 + 176, 500 - 160 + 65).
    for (float x : {176.0f, 464.0f})
    {
        const int px = int(100 + (750 - 320 + x + 70) * 0.72f); // right of the text, still on the button
        // For the left button this gives column 586 and row 313. Unlike in the taps above, y is
        // not turned over, as the rows of the picture count from the bottom.
        const int py = int((500 - 160 + 65 + 30) * 0.72f);
        const std::array<int, 3> button = at(frame, px, py);
        EXPECT_GT(button[1], 120) << x;
        EXPECT_LT(button[0], 80) << x;
    }
}

} // namespace
