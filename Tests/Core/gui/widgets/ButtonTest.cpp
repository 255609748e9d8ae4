/*
 * Sends touch, key, controller and pointer events through a small widget tree and checks what
 * buttons and checkboxes raise, in which order, and what they draw. A log object listens to a
 * button's own events and to the press event shared by all buttons, so a test can compare one list
 * of names. That shared event outlives a test, which is why the fixture subscribes in SetUp and
 * unsubscribes in TearDown. Some tests also follow a widget's lifetime, as a removed button is
 * deleted only at the manager's next update.
 */
#include "WidgetDrawRig.h"

#include "Core/gui/widgets/cButton.h"
#include "Core/gui/widgets/cCheckbox.h"
#include "Core/object/cClassManager.h"
#include "Core/object/cProperty_sGuiVec4.h"

#include <functional>

#include <string>
#include <vector>

namespace widgettest
{
namespace
{

using Tovk::cButton;
using Tovk::cCheckbox;
using Tovk::cLocalizedString;
using Tovk::FromFLOC;
namespace ev = Tovk::eGuiEventType;
namespace flags = Tovk::eWidgetFlags;

/// Writes what a button raised, in order; a handler may also run a step of its own.
class cButtonLog : public Tovk::cSmartPtrBase
{
public:
    // Covers the button's own three events; the handler for the shared event is added once, in
    // SetUp, or it would log a press once for each watched button.
    void watch(cButton* button)
    {
        button->mOnPressBegan.addHandler(this, &cButtonLog::began);
        button->mOnPressed.addHandler(this, &cButtonLog::pressed);
        button->mOnPressEnded.addHandler(this, &cButtonLog::ended);
    }
    void began(cButton*) { entries.push_back("began"); }
    void pressed(cButton* button)
    {
        // Logged before the step runs, so the entry is there even if the step removes the button.
        entries.push_back("pressed");
        if (onPressed)
            onPressed(button);
    }
    void ended(cButton*) { entries.push_back("ended"); }
    void global(cButton*) { entries.push_back("global"); }

    std::vector<std::string> entries;
    // Empty unless a test sets it.
    std::function<void(cButton*)> onPressed;
};

/// A button that counts the living ones.
class cCountedButton : public cButton
{
public:
    using cButton::cButton;
    cCountedButton() { ++sAlive; }
    ~cCountedButton() override { --sAlive; }
    // Back at zero when a test ends, so the next one can expect absolute counts.
    static inline int sAlive = 0;
};

class Buttons : public WidgetDrawRig
{
protected:
    void SetUp() override
    {
        WidgetDrawRig::SetUp();
        log = new cButtonLog();
        cButton::mOnPressedGlobal.addHandler(log.get(), &cButtonLog::global);
    }
    void TearDown() override
    {
        // Takes out the same pair of object and method that SetUp added, before the log goes away
        // with the fixture.
        cButton::mOnPressedGlobal.removeHandler(
            Tovk::cEvent<cButton*>::tDelegate(log.get(), &cButtonLog::global));
        WidgetDrawRig::TearDown();
    }

    /// A 40 x 20 button centred at (100, 100): it covers x 80..120, y 90..110.
    cButton* addButton(cWidget* parent)
    {
        // The empty text leaves the size to the picture. The tree owns the button, so the returned
        // pointer is good only until the button is removed and the manager updates.
        cButton* button = new cButton(image("button.png", 40, 20), cLocalizedString("", FromFLOC), nullptr);
        button->setPosition({100, 100});
        parent->addChild(button, 0);
        log->watch(button);
        return button;
    }

    Tovk::shared_ptr<cButtonLog> log;
};

// Width and height are chosen and rounded separately. For the 100 x 20 picture with "XX", the text
// is 2 * 151 = 302 wide and 37 high, so both sides come from the text and 37 becomes 36. A picture
// rectangle replaces the picture's own size, 63 x 31 giving 62 x 30, but one with a zero side
// counts as none and the whole 200 x 80 is used.
TEST_F(Buttons, ContentSizeIsTheLargerOfPictureAndTextRoundedDownToEven)
{
    struct sCase
    {
        int imageWidth, imageHeight; // 0: no image
        Tovk::sGuiRectangle rect;
        const char* text;
        sGuiVec2 expected;
    };
    // The stub font: 151 pixels a character, 37 high.
    const sCase cases[] = {
        {200, 80, {}, "X", {200, 80}},
        {0, 0, {}, "X", {150, 36}},
        {200, 80, {}, "", {200, 80}},
        {201, 81, {}, "", {200, 80}},
        {200, 80, {10, 10, 63, 31}, "", {62, 30}},
        {200, 80, {10, 10, 63, 0}, "", {200, 80}},
        {100, 20, {}, "XX", {302, 36}},
    };
    Tovk::shared_ptr<cStubFont> font = new cStubFont(151, 37, 0);
    for (const sCase& c : cases)
    {
        cButton* button = new cButton();
        root->addChild(button, 0);
        button->setImage(c.imageWidth ? image("picture.png", c.imageWidth, c.imageHeight) : nullptr);
        button->setFont(font.get());
        button->setText(cLocalizedString(c.text, FromFLOC));
        button->setImageRectangle(c.rect);
        EXPECT_EQ(button->getContentSize(), c.expected) << c.imageWidth << " " << c.text;
        // The cases use one picture name at different sizes, so the old button goes and unused
        // resources are released before the next round.
        root->removeChild(button);
        manager->releaseUnusedResources();
    }
}

// A touch raises began when it starts on the button. When it ends there it raises global, pressed
// and ended; when it ends elsewhere, only ended. What counts is where it ends, not where it has
// been in between.
TEST_F(Buttons, TouchesPressWhenTheyBeginAndEndOnTheButton)
{
    struct sCase
    {
        const char* what;
        std::vector<sGuiEvent> touches;
        std::vector<std::string> raised;
    };
    // The button's right edge is at x = 120, so an end at 130 is outside, while (110, 95) is
    // inside again. A touch with id 2 cannot finish the press that id 1 began, so no ended
    // follows. A cancel on the button is treated like an end.
    const sCase cases[] = {
        {"tap",
         {touch(ev::TouchBegin, 100, 100), touch(ev::TouchEnd, 101, 101)},
         {"began", "global", "pressed", "ended"}},
        {"ends outside",
         {touch(ev::TouchBegin, 100, 100), touch(ev::TouchEnd, 130, 100)},
         {"began", "ended"}},
        {"leaves and comes back",
         {touch(ev::TouchBegin, 100, 100), touch(ev::TouchMove, 150, 100), touch(ev::TouchMove, 110, 95),
          touch(ev::TouchEnd, 110, 95)},
         {"began", "global", "pressed", "ended"}},
        {"begins elsewhere", {touch(ev::TouchBegin, 10, 10), touch(ev::TouchEnd, 100, 100)}, {}},
        {"another touch ends on it",
         {touch(ev::TouchBegin, 100, 100, 1), touch(ev::TouchEnd, 100, 100, 2)},
         {"began"}},
        {"cancelled on it",
         {touch(ev::TouchBegin, 100, 100), touch(ev::TouchCancel, 100, 100)},
         {"began", "global", "pressed", "ended"}},
        {"an idle button meets a touch whose id is the idle marker",
         {touch(ev::TouchMove, 100, 100, -1), touch(ev::TouchEnd, 100, 100, -1),
          touch(ev::TouchCancel, 100, 100, -1)},
         {}},
    };
    for (const sCase& c : cases)
    {
        // Each case needs a new button, since the one where another touch ends leaves its press
        // open.
        root->removeAllChildren();
        log->entries.clear();
        addButton(root);
        for (const sGuiEvent& event : c.touches)
            send(event);
        EXPECT_EQ(log->entries, c.raised) << c.what;
    }
}

TEST_F(Buttons, TouchExtendWidensTheHitRectangle)
{
    cButton* button = addButton(root);
    EXPECT_FALSE(send(touch(ev::TouchBegin, 72, 100))) << "8 pixels left of the button";
    // Ten units on each side make the hit area x 70..130 and y 80..120, so x = 72 and y = 119 are
    // now inside.
    button->setTouchExtend({10, 10, 10, 10});
    EXPECT_TRUE(send(touch(ev::TouchBegin, 72, 100)));
    EXPECT_TRUE(button->isHeld());
    EXPECT_TRUE(send(touch(ev::TouchEnd, 100, 119))) << "9 above the top";
    EXPECT_EQ(log->entries, (std::vector<std::string>{"began", "global", "pressed", "ended"}));
    EXPECT_FALSE(button->isHeld());
    // The fourth component is the bottom: the lower edge moves from 90 to 85, so y = 86 hits and y
    // = 84 misses.
    button->setTouchExtend({0, 0, 0, 5});
    EXPECT_TRUE(send(touch(ev::TouchBegin, 100, 86))) << "4 below the bottom";
    EXPECT_FALSE(send(touch(ev::TouchBegin, 100, 84)));
}

TEST_F(Buttons, KeysAndControllersPressWithoutATouch)
{
    cButton* button = addButton(root);
    // Key 65 and controller button 7 work without the focus, unlike the two confirm inputs further
    // down.
    button->setShortcut(65, 7);
    EXPECT_TRUE(send(key(ev::KeyDown, 65)));
    EXPECT_EQ(log->entries, (std::vector<std::string>{"global", "pressed"})) << "the key presses only";

    log->entries.clear();
    EXPECT_TRUE(send(controller(ev::ControllerButtonDown, 7)));
    EXPECT_TRUE(button->isHeld());
    EXPECT_TRUE(send(controller(ev::ControllerButtonUp, 7)));
    // A controller button presses as soon as it goes down, so pressed comes before began and
    // letting go adds only ended. A touch has the opposite order, because it presses at its end.
    EXPECT_EQ(log->entries, (std::vector<std::string>{"global", "pressed", "began", "ended"}));

    log->entries.clear();
    EXPECT_FALSE(send(key(ev::KeyDown, Tovk::eGuiKey::Confirm))) << "confirm needs the focus";
    EXPECT_FALSE(send(controller(ev::ControllerButtonDown, cButton::kConfirmControllerButton)));
    EXPECT_FALSE(send(key(ev::KeyDown, Tovk::eGuiKey::None))) << "a button without its own key";
    button->setStateEnabled(flags::Focused, true);
    EXPECT_TRUE(send(key(ev::KeyDown, Tovk::eGuiKey::Confirm)));
    EXPECT_TRUE(send(controller(ev::ControllerButtonDown, cButton::kConfirmControllerButton)));
    // The key gives the first pair and the controller button the rest. That button is not released
    // here, so began has no ended after it.
    EXPECT_EQ(log->entries, (std::vector<std::string>{"global", "pressed", "global", "pressed", "began"}));
    EXPECT_FALSE(send(key(ev::KeyUp, 65))) << "key up does nothing";
}

// A key press drops the id of the touch the button was following, so the later end of that touch
// belongs to no press and passes on unhandled.
TEST_F(Buttons, KeyPressForgetsTheTouchInProgress)
{
    cButton* button = addButton(root);
    button->setShortcutKey(65);
    send(touch(ev::TouchBegin, 100, 100));
    send(key(ev::KeyDown, 65));
    // Removes what the touch's start and the key press raised, so that an empty log speaks for the
    // end alone.
    log->entries.clear();
    EXPECT_FALSE(send(touch(ev::TouchEnd, 100, 100)));
    EXPECT_TRUE(log->entries.empty());
    EXPECT_FALSE(button->isTouchInside());
}

// Switching the button off forgets the touch, and switching it on again does not bring it back,
// although the finger is still down.
TEST_F(Buttons, DeactivatingDuringATouchMeansItsEndRaisesNothing)
{
    cButton* button = addButton(root);
    send(touch(ev::TouchBegin, 100, 100));
    button->setStateEnabled(flags::Active, false);
    button->setStateEnabled(flags::Active, true);
    // Cleared only after both switches, so the check covers what the end raises and nothing
    // earlier.
    log->entries.clear();
    EXPECT_FALSE(send(touch(ev::TouchEnd, 100, 100)));
    EXPECT_TRUE(log->entries.empty());
}

TEST_F(Buttons, PointerOverTheButtonHoversItAndPassesOn)
{
    cButton* button = addButton(root);
    sGuiEvent pointer;
    pointer.type = ev::MouseMoved;
    // Ints 0 and 1 are the pointer's x and y; (110, 95) lies on the button.
    pointer.setInt(0, 110);
    pointer.setInt(1, 95);
    // The button takes the hover but reports the event as unhandled, so other widgets can still
    // get it.
    EXPECT_FALSE(send(pointer));
    EXPECT_EQ(manager->getHoveredWidget(), button);
    EXPECT_TRUE(button->isStateEnabled(flags::Hovered));
    pointer.setInt(0, 150);
    EXPECT_FALSE(send(pointer));
    EXPECT_EQ(manager->getHoveredWidget(), nullptr);
    EXPECT_TRUE(log->entries.empty()) << "the pointer presses nothing";
}

TEST_F(Buttons, PressesMarkTheFrameUntilTheNextDraw)
{
    cButton* button = addButton(root);
    EXPECT_TRUE(button->isStateEnabled(flags::Focusable));
    send(touch(ev::TouchBegin, 100, 100));
    // The start of a touch sets only part of the frame marks; the press at its end adds the rest.
    EXPECT_TRUE(button->isStateEnabled(flags::FrameChange1));
    EXPECT_FALSE(button->isStateEnabled(flags::FrameChange0));
    send(touch(ev::TouchEnd, 100, 100));
    EXPECT_TRUE(button->isStateEnabled(flags::FrameChange0 | flags::FrameChange1 | flags::FrameChange2));
    // Masking the flags proves that all three bits are set, however isStateEnabled treats several
    // bits at once.
    EXPECT_EQ(button->getFlags() & (flags::FrameChange0 | flags::FrameChange1 | flags::FrameChange2),
              unsigned(flags::FrameChange0 | flags::FrameChange1 | flags::FrameChange2));
    // Drawing clears the marks, so each lasts until one draw has seen it.
    drawQuads();
    EXPECT_FALSE(button->isStateEnabled(flags::FrameChanges));
}

// A handler for pressed may take its own button out of the tree, alone or with the parent. The
// button is then still in the middle of raising events, so it has to stay alive until ended has
// gone out and the manager updates.
TEST_F(Buttons, HandlerMayRemoveTheButtonOrItsParent)
{
    for (bool parentToo : {false, true})
    {
        // The panel between root and button lets the second round remove the button by way of its
        // parent.
        cWidget* panel = new cWidget();
        root->addChild(panel, 0);
        cCountedButton* button = new cCountedButton();
        button->setImage(image("button.png", 40, 20));
        button->setPosition({100, 100});
        panel->addChild(button, 0);
        log->watch(button);
        log->onPressed = [&](cButton* pressed)
        {
            if (parentToo)
                pressed->getParent()->removeFromParent();
            else
                pressed->removeFromParent();
        };
        log->entries.clear();
        send(touch(ev::TouchBegin, 100, 100));
        EXPECT_TRUE(send(touch(ev::TouchEnd, 100, 100)));
        EXPECT_EQ(log->entries, (std::vector<std::string>{"began", "global", "pressed", "ended"}))
            << "the handlers after the removal still ran";
        EXPECT_EQ(cCountedButton::sAlive, 1) << "kept until the GUI update";
        // The pointer may still be read here; after the update below, it points to a deleted
        // button.
        EXPECT_FALSE(button->isHeld());
        manager->update(0.016f);
        EXPECT_EQ(cCountedButton::sAlive, 0);
        // If only the button was removed, the empty panel is still under the root.
        EXPECT_EQ(root->getChildCount(), parentToo ? 0 : 1);
        root->removeAllChildren();
        manager->update(0.016f);
        // The step captured this round's variables by reference, so it must not outlive them.
        log->onPressed = nullptr;
    }
}

// A new button has no owner until it joins a tree. Raising an event holds it for a moment, and
// giving up that hold must not look like the loss of a last owner, or the update would delete a
// button its maker still uses.
TEST_F(Buttons, PressFromCodeLeavesAButtonNobodyHoldsYetAlone)
{
    cCountedButton* button = new cCountedButton();
    log->watch(button);
    button->raiseOnPressed();
    button->raiseOnPressBegan();
    button->raiseOnPressEnded();
    manager->update(0.016f);
    EXPECT_EQ(cCountedButton::sAlive, 1) << "the raises' hold must not queue it for deletion";
    EXPECT_EQ(log->entries, (std::vector<std::string>{"global", "pressed", "began", "ended"}));
    // Now it gains a real owner and loses it, so the next update does delete it.
    root->addChild(button, 0);
    root->removeChild(button);
    manager->update(0.016f);
    EXPECT_EQ(cCountedButton::sAlive, 0);
}

TEST_F(Buttons, DrawsImageRectangleThenCentredText)
{
    Tovk::shared_ptr<cStubFont> font = new cStubFont(10, 12, 0, image("page.png", 64, 64));
    cButton* button =
        new cButton(image("button.png", 200, 100), cLocalizedString("ab", FromFLOC), font.get());
    root->addChild(button, 0);
    button->setImageRectangle({50, 25, 60, 30});
    button->setTextOffset({3.7f, -1});
    const auto& calls = drawQuads();
    ASSERT_EQ(calls.size(), 2u);
    // The quad has the rectangle's size, not the picture's. Its texture edges are 50 / 200 = 0.25
    // and 110 / 200 = 0.55 across, 25 / 100 = 0.25 and 55 / 100 = 0.55 down.
    expectQuad(calls[0].quads[0], 0, 0, 60, 30, 0.25f, 0.25f, 0.55f, 0.55f);
    // Text 20 x 12 in 60 x 30: at floor(3.7 + 20) = 23, floor(-1 + 9) = 8.
    EXPECT_EQ(calls[1].image, font->getImage());
    // One quad for each of the two characters.
    ASSERT_EQ(calls[1].quads.size(), 2u);
    const sGuiTransform& at = calls[1].model;
    // Both transforms contain the button's own place, so their difference leaves the text's offset
    // within it.
    EXPECT_FLOAT_EQ(at.m02 - calls[0].model.m02, 23.0f);
    EXPECT_FLOAT_EQ(at.m12 - calls[0].model.m12, 8.0f);

    // An empty rectangle brings back the whole picture, with texture edges from 0 to 1.
    button->setImageRectangle({});
    expectQuad(drawQuads()[0].quads[0], 0, 0, 200, 100, 0, 0, 1, 1);
}

TEST_F(Buttons, ReflectedProperties)
{
    Tovk::shared_ptr<Tovk::cObject> object = Tovk::cClassManager::create("cButton");
    ASSERT_NE(object, nullptr);
    for (const char* name : {"LocalizedText", "ImageFilename", "TextOffset", "TouchExtend"})
        EXPECT_NE(object->getProperty(name), nullptr) << name;
    // The cast gives null if the property has another type, which the next line catches before it
    // is used.
    auto* extend = dynamic_cast<Tovk::cProperty_sGuiVec4*>(object->getProperty("TouchExtend"));
    ASSERT_NE(extend, nullptr);
    extend->set(object.get(), Tovk::float4{1, 2, 3, 4});
    EXPECT_EQ(static_cast<cButton*>(object.get())->getTouchExtend().z, 3.0f);
}

// Fixture for checkboxes that writes down each change event in order, so a test can tell a silent
// change of state from one that was raised.
class Checkboxes : public WidgetDrawRig
{
protected:
    /// A 20 x 20 checkbox centred at (x, 50) in the root; the image holds both states side by side.
    cCheckbox* addCheckbox(float x, int group)
    {
        // The unchecked state lies at x = 0 in the 64 x 32 image and the checked one at x = 32.
        // The rectangles' 20 x 20 is also the widget's size.
        cCheckbox* box = new cCheckbox(image("check.png", 64, 32), {0, 0, 20, 20}, {32, 0, 20, 20});
        box->setGroup(group);
        box->setPosition({x, 50});
        root->addChild(box, 0);
        // The test framework owns the fixture, not a shared_ptr, hence the non-managed form.
        box->mOnChanged.addNonManagedHandler(Tovk::cEvent<cCheckbox*>::tDelegate(this, &Checkboxes::changed));
        return box;
    }
    void changed(cCheckbox* box) { changes.push_back(box); }
    void tap(float x, float y)
    {
        send(touch(ev::TouchBegin, x, y));
        send(touch(ev::TouchEnd, x, y));
    }
    // A box that changes twice appears twice.
    std::vector<cCheckbox*> changes;
};

TEST_F(Checkboxes, TapToggles)
{
    cCheckbox* box = addCheckbox(50, cCheckbox::kNoGroup);
    EXPECT_EQ(box->getContentSize(), (sGuiVec2{20, 20}));
    EXPECT_TRUE(box->isStateEnabled(flags::Focusable));
    tap(50, 50);
    EXPECT_TRUE(box->isChecked());
    tap(55, 55);
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(changes.size(), 2u);

    EXPECT_TRUE(send(touch(ev::TouchBegin, 50, 50)));
    // The box covers 40..60, so x = 80 is outside: the press ends without a toggle, and the end
    // that follows finds nothing to finish.
    EXPECT_FALSE(send(touch(ev::TouchEnd, 80, 50))) << "an end outside passes on";
    EXPECT_FALSE(send(touch(ev::TouchEnd, 50, 50))) << "the press is over";
    EXPECT_FALSE(box->isChecked());

    EXPECT_FALSE(send(key(ev::KeyDown, Tovk::eGuiKey::Confirm)));
    box->setStateEnabled(flags::Focused, true);
    EXPECT_TRUE(send(key(ev::KeyDown, Tovk::eGuiKey::Confirm)));
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(changes.size(), 3u);
}

TEST_F(Checkboxes, RadioGroupKeepsOneChecked)
{
    // The three boxes cover x 10..30, 40..60 and 70..90, so each tap meets just one of them.
    cCheckbox* a = addCheckbox(20, 1);
    cCheckbox* b = addCheckbox(50, 1);
    cCheckbox* other = addCheckbox(80, 2);
    other->setChecked(true);
    tap(20, 50);
    tap(50, 50);
    EXPECT_FALSE(a->isChecked());
    EXPECT_TRUE(b->isChecked());
    EXPECT_TRUE(other->isChecked()) << "another group";
    changes.clear();
    tap(50, 50);
    EXPECT_TRUE(b->isChecked()) << "a tap never unchecks a radio member";
    // The tap still raises the change event, although the state stays as it was.
    EXPECT_EQ(changes, (std::vector<cCheckbox*>{b}));
    a->setChecked(true);
    EXPECT_FALSE(b->isChecked());
    // The one entry is from the tap before; neither a's new state nor b's forced one adds another.
    EXPECT_EQ(changes.size(), 1u) << "setChecked raises nothing";
}

TEST_F(Checkboxes, DrawsTheShownRectangleAsOneQuad)
{
    cCheckbox* box = addCheckbox(50, cCheckbox::kNoGroup);
    box->setColor({0.5f, 0.25f, 1});
    box->setOpacity(0.5f);
    for (bool checked : {false, true})
    {
        box->setChecked(checked);
        drawQuads();
        ASSERT_EQ(recorder->primitiveCalls.size(), 1u);
        const sPrimitiveCall& call = recorder->primitiveCalls[0];
        EXPECT_EQ(call.primitive, Tovk::eGuiPrimitive::Quads);
        EXPECT_EQ(call.count, 4u);
        EXPECT_EQ(call.layerImage, box->getImage());
        // The opacity arrives as the colour's fourth component.
        EXPECT_EQ(call.color[3], 0.5f);
        // The checked half starts at 32 / 64 = 0.5 and either state is 20 / 64 = 0.3125 wide. The
        // quad's lower corners take v = 20 / 32 and its upper ones 0, because v runs down the
        // image while y runs up.
        const float u0 = checked ? 0.5f : 0.0f;
        const float u1 = u0 + 20.0f / 64;
        // x, y, u, v of lower left, lower right, upper left, upper right.
        const std::vector<float> expected = {0, 0,  u0, 20.0f / 32, 20, 0,  u1, 20.0f / 32,
                                             0, 20, u0, 0,          20, 20, u1, 0};
        EXPECT_EQ(call.words, expected) << checked;
    }
}

} // namespace
} // namespace widgettest
