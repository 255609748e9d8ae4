#pragma once
// Turns the window's input into what an Android device would deliver to the game's view: the left
// mouse button and fingers as touches, the wheel, keys as Android key codes (Escape as back), text
// while the game's keyboard is open, captured-mouse motion, and game controllers.

#include "GlWindow.h"
#include "InputSink.h"

#include <SDL.h>

#include <map>
#include <set>

namespace launcher
{

class InputTranslator
{
public:
    InputTranslator(InputSink& shell, GlWindow& window) : mShell(shell), mWindow(window) {}
    ~InputTranslator();
    InputTranslator(const InputTranslator&) = delete;
    InputTranslator& operator=(const InputTranslator&) = delete;

    /// One SDL input event; events of other kinds are ignored.
    void handle(const SDL_Event& event);
    /// Follows the game's requests: mouse capture and the keyboard for text.
    void followRequests();
    /// The window lost the focus: every touch is taken away, as Android does.
    void cancelTouches();

    // A script's input, in window pixels with y down.
    void scriptTap(float x, float y);
    void scriptTouch(int op, int id, float x, float y); ///< op: -1 up, 0 move, 1 down
    void scriptKey(SDL_Keycode key, bool down);
    void scriptPad(SDL_GameControllerButton button, bool down);

private:
    void mouseButton(const SDL_MouseButtonEvent& event, bool down);
    void mouseMotion(const SDL_MouseMotionEvent& event);
    void finger(const SDL_TouchFingerEvent& event);
    void key(SDL_Keycode key, bool down);
    void controllerAdded(int deviceIndex);
    void controllerRemoved(SDL_JoystickID id);
    int freePointerId() const;
    void beginTouch(int pointer, float windowX, float windowY);
    void moveTouch(int pointer, float windowX, float windowY);
    void endTouch(int pointer, float windowX, float windowY);

    InputSink& mShell;
    GlWindow& mWindow;

    std::set<int> mPointers;              ///< Android pointer ids of the touches that are down.
    std::map<SDL_FingerID, int> mFingers; ///< A finger's pointer id.
    int mMousePointer = -1;               ///< The left button's pointer id while it is down.
    bool mCapturedPress = false;          ///< The left button went down while the mouse was captured.
    bool mMouseCaptured = false;
    bool mTextInput = false;
    std::map<SDL_JoystickID, SDL_GameController*> mControllers;
    bool mScriptPadConnected = false;
};

} // namespace launcher
