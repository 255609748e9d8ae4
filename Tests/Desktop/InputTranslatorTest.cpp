// The window's input as the game's view receives it, through a real offscreen window.

#include "InputTranslator.h"
#include "GlWindow.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{

using namespace launcher;

/// Writes down every call in one line each, and answers the view's requests as told.
class RecordingView : public InputSink
{
public:
    void onTouchBegan(int id, float x, float y, int source) override { touch("began", id, x, y, source); }
    void onTouchEnded(int id, float x, float y, int source) override { touch("ended", id, x, y, source); }
    void onTouchMoved(int id, float x, float y, int source) override { touch("moved", id, x, y, source); }
    // A cancel carries no source, so its line ends in a 0, which none of the sources expected in
    // these tests (1, 2 and 3) uses.
    void onTouchCancelled(int id, float x, float y) override { touch("cancelled", id, x, y, 0); }
    // The answer is true for every key, since note() always returns true: the view claims to have
    // handled it.
    bool onKeyDown(int code) override { return note("down " + std::to_string(code)); }
    bool onKeyUp(int code) override { return note("up " + std::to_string(code)); }
    void onMouseWheel(int delta) override { note("wheel " + std::to_string(delta)); }
    void onInsertText(const char* utf8) override { note(std::string("text ") + utf8); }
    void onDeleteBackward() override { note("delete"); }
    void onControllerConnected(int id, int type, int layout) override
    {
        note("pad+ " + std::to_string(id) + " " + std::to_string(type) + " " + std::to_string(layout));
    }
    void onControllerDisconnected(int id) override { note("pad- " + std::to_string(id)); }
    void onControllerButton(int id, int code, bool down) override
    {
        note("button " + std::to_string(id) + " " + std::to_string(code) + (down ? " down" : " up"));
    }
    void onControllerAxis(int id, int axis, float value) override
    {
        char text[64];
        std::snprintf(text, sizeof(text), "axis %d %d %.2f", id, axis, static_cast<double>(value));
        note(text);
    }
    bool isMouseCaptured() override { return captured; }
    bool isIMEKeyboardOpen() override { return keyboardOpen; }

    // Swapping empties the log, so each take() returns just the calls made since the previous one.
    std::vector<std::string> take()
    {
        std::vector<std::string> taken;
        taken.swap(calls);
        return taken;
    }

    // The tests set these two answers directly and then call followRequests(), so that the
    // translator asks for them again.
    bool captured = false;
    bool keyboardOpen = false;

private:
    bool note(const std::string& call)
    {
        calls.push_back(call);
        return true;
    }
    void touch(const char* what, int id, float x, float y, int source)
    {
        char text[96];
        // %g prints 10.0 as "10" and keeps six significant digits, which hides the tiny error a
        // finger's position picks up when it is divided by the window size and multiplied back.
        std::snprintf(text, sizeof(text), "%s %d %g %g %d", what, id, static_cast<double>(x),
                      static_cast<double>(y), source);
        calls.emplace_back(text);
    }

    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

// Each helper below builds one SDL event and hands it straight to the translator, past SDL's
// queue, so a test sees the resulting calls at once and in order in the recording view.
class InputTranslation : public ::testing::Test
{
protected:
    // SDL is started once for the whole suite. Every window belongs to a single test's fixture and
    // is gone before SDL_Quit runs.
    static void SetUpTestSuite() { ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError(); }
    static void TearDownTestSuite() { SDL_Quit(); }

    void SetUp() override
    {
        std::string error;
        // The size must agree with the divisors in finger(), or the expected finger positions no
        // longer come out.
        ASSERT_TRUE(mWindow.open("input", 320, 200, true, error)) << error;
        mInput = std::make_unique<InputTranslator>(mView, mWindow);
    }

    void mouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0)
    {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = button;
        event.button.which = which;
        event.button.x = x;
        event.button.y = y;
        mInput->handle(event);
    }

    // The relative part matters only while the mouse is captured; the other tests leave it at 0.
    void mouseMotion(int x, int y, int xrel = 0, int yrel = 0)
    {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = x;
        event.motion.y = y;
        event.motion.xrel = xrel;
        event.motion.yrel = yrel;
        mInput->handle(event);
    }

    void finger(Uint32 type, SDL_FingerID id, float x, float y)
    {
        SDL_Event event{};
        event.type = type;
        event.tfinger.fingerId = id;
        // SDL reports fingers as fractions of the window, so a pixel position is divided by its
        // size: x = 80 becomes 0.25.
        event.tfinger.x = x / 320.0f;
        event.tfinger.y = y / 200.0f;
        mInput->handle(event);
    }

    void key(SDL_Keycode sym, bool down)
    {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.keysym.sym = sym;
        mInput->handle(event);
    }

    void text(const char* utf8)
    {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        // The event holds a fixed array; snprintf cuts longer text to fit and always ends it with
        // a terminator.
        std::snprintf(event.text.text, sizeof(event.text.text), "%s", utf8);
        mInput->handle(event);
    }

    RecordingView mView;
    GlWindow mWindow;
    // Declared last and therefore destroyed first, while the view and the window it was given
    // still exist.
    std::unique_ptr<InputTranslator> mInput;
};

TEST_F(InputTranslation, LeftButtonIsATouchAndHoverIsTheMousePointer)
{
    mouseMotion(5, 6);
    mouseButton(true, 10, 20);
    mouseMotion(30, 40);
    mouseButton(false, 31, 41);
    // Neither this press nor the next one may leave a line. Without the second rule a finger would
    // be counted twice, once as itself and once as SDL's mouse copy.
    mouseButton(true, 50, 60, SDL_BUTTON_RIGHT);
    mouseButton(true, 70, 80, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID); // SDL's copy of a finger
    // The last number is the source: 3 for hovering with no button held, 1 for a touch. The same
    // motion event changes from 3 to 1 while the left button is down.
    EXPECT_EQ(mView.take(),
              (Calls{"moved 0 5 6 3", "began 0 10 20 1", "moved 0 30 40 1", "ended 0 31 41 1"}));
}

TEST_F(InputTranslation, FingersTakeTheLowestFreePointerId)
{
    finger(SDL_FINGERDOWN, 100, 1, 2);
    finger(SDL_FINGERDOWN, 200, 3, 4);
    finger(SDL_FINGERUP, 100, 1, 2);
    finger(SDL_FINGERDOWN, 300, 5, 6);
    // The mouse draws from the same ids as the fingers. Finger 300 has taken the 0 that finger 100
    // gave back and finger 200 still holds 1, so the button gets 2.
    mouseButton(true, 7, 8);
    finger(SDL_FINGERMOTION, 200, 9, 10);
    finger(SDL_FINGERUP, 999, 0, 0); // never went down
    EXPECT_EQ(mView.take(), (Calls{"began 0 1 2 1", "began 1 3 4 1", "ended 0 1 2 1", "began 0 5 6 1",
                                   "began 2 7 8 1", "moved 1 9 10 1"}));

    // Losing the focus takes every touch away; their later ends are not delivered.
    mInput->cancelTouches();
    finger(SDL_FINGERUP, 200, 9, 10);
    mouseButton(false, 7, 8);
    // Cancels come in id order and carry 0 0 rather than the last position.
    EXPECT_EQ(mView.take(), (Calls{"cancelled 0 0 0 0", "cancelled 1 0 0 0", "cancelled 2 0 0 0"}));
}

TEST_F(InputTranslation, CapturedMouseSendsMotionAndPressesAsTheCapturedSource)
{
    mView.captured = true;
    mInput->followRequests();
    mouseMotion(100, 100, 4, -3);
    mouseButton(true, 100, 100);
    mouseButton(false, 100, 100);
    // While captured, the motion arrives as the relative 4 -3 instead of the position 100 100, and
    // presses carry no position at all.
    EXPECT_EQ(mView.take(), (Calls{"moved 0 4 -3 2", "began 0 0 0 2", "ended 0 0 0 2"}));

    // A touch begun before the capture still ends as a touch.
    mView.captured = false;
    mInput->followRequests();
    mouseButton(true, 10, 10);
    // Capture starts with the button still held. The release must keep source 1 and its real
    // position, or the game would be left with a touch that never ends.
    mView.captured = true;
    mInput->followRequests();
    mouseButton(false, 10, 10);
    EXPECT_EQ(mView.take(), (Calls{"began 0 10 10 1", "ended 0 10 10 1"}));
    mView.captured = false;
    mInput->followRequests();
}

TEST_F(InputTranslation, KeysAndTextFollowTheGamesKeyboard)
{
    key(SDLK_ESCAPE, true);
    key(SDLK_ESCAPE, false);
    key(SDLK_a, true);
    key(SDLK_BACKSPACE, true);
    key(SDLK_VOLUMEUP, true); // no Android code
    text("ignored");          // the keyboard is closed
    // These are Android key codes: 4 is back, 29 is A and 67 is delete. The volume key and the
    // text leave no line.
    EXPECT_EQ(mView.take(), (Calls{"down 4", "up 4", "down 29", "down 67"}));

    mView.keyboardOpen = true;
    mInput->followRequests();
    // With the keyboard open a letter key leaves no line of its own, because the letter arrives
    // through the text event; sending both would enter it twice.
    key(SDLK_a, true);
    // The second character takes two bytes in UTF-8 and must come through whole.
    text("a\xc3\xa9");
    key(SDLK_BACKSPACE, true);
    key(SDLK_BACKSPACE, false);
    key(SDLK_RETURN, true);
    // Backspace turns into a delete on its press and its release is dropped, while return still
    // goes out as a key, 66.
    EXPECT_EQ(mView.take(), (Calls{"text a\xc3\xa9", "delete", "down 66"}));
    mView.keyboardOpen = false;
    mInput->followRequests();
}

TEST_F(InputTranslation, WheelScriptAndScriptedController)
{
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    mInput->handle(wheel);
    // With the flipped direction SDL's sign is reversed, so the same y of 2 must reach the view as
    // -2.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    mInput->handle(wheel);

    // The first argument 1 begins the touch and -1 ends it, under the id the script names. Holding
    // 3 here shows that the tap below picks its own id and leaves this touch alone.
    mInput->scriptTouch(1, 3, 10, 10);
    mInput->scriptTap(20, 30); // takes the lowest id that is free, 0
    mInput->scriptTouch(-1, 3, 11, 12);
    // The first scripted button also connects the scripted controller, so "pad+" comes before it
    // and appears only once.
    mInput->scriptPad(SDL_CONTROLLER_BUTTON_A, true);
    mInput->scriptPad(SDL_CONTROLLER_BUTTON_A, false);

    // A controller SDL never reported is no controller of the game's.
    SDL_Event button{};
    button.type = SDL_CONTROLLERBUTTONDOWN;
    button.cbutton.which = 42;
    button.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    mInput->handle(button);

    // The scripted controller's id, far above the small numbers SDL hands out to real ones. The
    // log writes it in decimal, 2147479552; 96 is Android's code for button A.
    std::string pad = std::to_string(0x7ffff000);
    EXPECT_EQ(mView.take(), (Calls{"wheel 2", "wheel -2", "began 3 10 10 1", "began 0 20 30 1",
                                   "ended 0 20 30 1", "ended 3 11 12 1", "pad+ " + pad + " 0 0",
                                   "button " + pad + " 96 down", "button " + pad + " 96 up"}));
}

} // namespace
