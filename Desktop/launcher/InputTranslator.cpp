/*
 * Receives SDL events one at a time and calls the matching InputSink method with Android's ids,
 * codes and surface coordinates. Mouse, fingers and scripts draw on one set of pointer ids,
 * mPointers, and a touch can move or end only while its id is in that set. Two modes, captured
 * mouse and text input, change how the same events are translated; they are copied from the sink
 * by followRequests(), so that has to be called regularly for a change to take effect. Script
 * methods go through the same touch and key helpers as real input.
 */
#include "InputTranslator.h"

#include "AndroidKeyCodes.h"

namespace launcher
{
namespace
{

constexpr int kControllerTypeGamepad = 0;
constexpr int kControllerLayoutStandard = 0;
/// The controller a script presses; far above SDL's instance ids, which count up from 0.
constexpr int kScriptControllerId = 0x7ffff000;

/// Keys whose press also types text: while the game's keyboard is open, they arrive as text only.
bool typesText(SDL_Keycode key)
{
    // Covers the codes from space (32) up to 126. Return, Tab and Escape lie below and the arrows
    // and function keys far above, so those still arrive as key codes during text input.
    return key >= SDLK_SPACE && key < SDLK_DELETE;
}

} // namespace

// Closes the controllers that are still open; the sink is not told of a disconnection.
InputTranslator::~InputTranslator()
{
    for (auto& [id, controller] : mControllers)
        SDL_GameControllerClose(controller);
}

void InputTranslator::handle(const SDL_Event& event)
{
    switch (event.type)
    {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        mouseButton(event.button, event.type == SDL_MOUSEBUTTONDOWN);
        break;
    case SDL_MOUSEMOTION:
        mouseMotion(event.motion);
        break;
    case SDL_MOUSEWHEEL:
        // With flipped scrolling SDL reports the opposite sign, so it is turned back: y = -1
        // reaches the sink as 1. Purely horizontal scrolling has y = 0 and is dropped.
        if (event.wheel.y != 0)
            mShell.onMouseWheel(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y
                                                                                : event.wheel.y);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        finger(event.tfinger);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        key(event.key.keysym.sym, event.type == SDL_KEYDOWN);
        break;
    case SDL_TEXTINPUT:
        if (mTextInput)
            mShell.onInsertText(event.text.text);
        break;
    case SDL_CONTROLLERDEVICEADDED:
        controllerAdded(event.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        controllerRemoved(event.cdevice.which);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    {
        int code = androidButtonCode(static_cast<SDL_GameControllerButton>(event.cbutton.button));
        // Events of a controller that was not opened by controllerAdded() are dropped, so the sink
        // hears only from ids it was told about.
        if (code != kAndroidKeyUnknown && mControllers.count(event.cbutton.which))
            mShell.onControllerButton(event.cbutton.which, code, event.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    }
    case SDL_CONTROLLERAXISMOTION:
    {
        int axis = androidAxis(static_cast<SDL_GameControllerAxis>(event.caxis.axis));
        if (axis != kAndroidAxisNone && mControllers.count(event.caxis.which))
            mShell.onControllerAxis(event.caxis.which, axis, androidAxisValue(event.caxis.value));
        break;
    }
    default:
        break;
    }
}

// Compares the sink's wishes with the last known state, so SDL is called only when one of them
// changes.
void InputTranslator::followRequests()
{
    bool captured = mShell.isMouseCaptured();
    if (captured != mMouseCaptured)
    {
        mMouseCaptured = captured;
        SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);
    }
    bool textInput = mShell.isIMEKeyboardOpen();
    if (textInput != mTextInput)
    {
        mTextInput = textInput;
        if (textInput)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
}

// Emptying the maps along with the set makes late events harmless: a finger or button released
// after this finds no pointer and sends no second end.
void InputTranslator::cancelTouches()
{
    for (int pointer : mPointers)
        mShell.onTouchCancelled(pointer, 0.0f, 0.0f);
    mPointers.clear();
    mFingers.clear();
    mMousePointer = -1;
}

// Gives the lowest id not in use: with 0 and 2 down the result is 1, and an id is used again once
// its touch has ended.
int InputTranslator::freePointerId() const
{
    int id = 0;
    while (mPointers.count(id))
        ++id;
    return id;
}

void InputTranslator::beginTouch(int pointer, float windowX, float windowY)
{
    float x = 0.0f;
    float y = 0.0f;
    mWindow.toSurface(windowX, windowY, x, y);
    mPointers.insert(pointer);
    mShell.onTouchBegan(pointer, x, y, kSourceTouchscreen);
}

void InputTranslator::moveTouch(int pointer, float windowX, float windowY)
{
    // The touch may have been cancelled or never begun; its moves must not reach the sink.
    if (!mPointers.count(pointer))
        return;
    float x = 0.0f;
    float y = 0.0f;
    mWindow.toSurface(windowX, windowY, x, y);
    mShell.onTouchMoved(pointer, x, y, kSourceTouchscreen);
}

void InputTranslator::endTouch(int pointer, float windowX, float windowY)
{
    // Erasing doubles as the test: it returns 0 when the id was not down, so each begun touch ends
    // at most once.
    if (!mPointers.erase(pointer))
        return;
    float x = 0.0f;
    float y = 0.0f;
    mWindow.toSurface(windowX, windowY, x, y);
    mShell.onTouchEnded(pointer, x, y, kSourceTouchscreen);
}

void InputTranslator::mouseButton(const SDL_MouseButtonEvent& event, bool down)
{
    // Fingers arrive as finger events; SDL's copies of them as mouse events would touch twice.
    if (event.which == SDL_TOUCH_MOUSEID || event.button != SDL_BUTTON_LEFT)
        return;
    // The order of the branches pairs each release with its press. A captured press is remembered
    // in mCapturedPress, not in mPointers, so it ends as a captured one even if the capture
    // stopped meanwhile; a press made before the capture began still ends as a touch.
    if (down && mMouseCaptured)
    {
        mCapturedPress = true;
        mShell.onTouchBegan(0, 0.0f, 0.0f, kSourceCapturedMouse);
    }
    else if (down && mMousePointer < 0)
    {
        mMousePointer = freePointerId();
        beginTouch(mMousePointer, static_cast<float>(event.x), static_cast<float>(event.y));
    }
    else if (!down && mCapturedPress)
    {
        mCapturedPress = false;
        mShell.onTouchEnded(0, 0.0f, 0.0f, kSourceCapturedMouse);
    }
    else if (!down && mMousePointer >= 0)
    {
        endTouch(mMousePointer, static_cast<float>(event.x), static_cast<float>(event.y));
        mMousePointer = -1;
    }
}

void InputTranslator::mouseMotion(const SDL_MouseMotionEvent& event)
{
    if (event.which == SDL_TOUCH_MOUSEID)
        return;
    if (mMouseCaptured)
    {
        // While captured, x and y carry the relative motion since the last event, not a position,
        // so they are not scaled to the surface.
        mShell.onTouchMoved(0, static_cast<float>(event.xrel), static_cast<float>(event.yrel),
                            kSourceCapturedMouse);
        return;
    }
    // A held left button drags like a finger; otherwise the pointer only hovers.
    if (mMousePointer >= 0)
    {
        moveTouch(mMousePointer, static_cast<float>(event.x), static_cast<float>(event.y));
        return;
    }
    float x = 0.0f;
    float y = 0.0f;
    mWindow.toSurface(static_cast<float>(event.x), static_cast<float>(event.y), x, y);
    // Hovering needs no press, so it uses id 0 without entering mPointers; the source number tells
    // it from a touch with that id.
    mShell.onTouchMoved(0, x, y, kSourceMouse);
}

void InputTranslator::finger(const SDL_TouchFingerEvent& event)
{
    int windowWidth = 0;
    int windowHeight = 0;
    // The fractions become window pixels here, because the touch helpers expect those and scale
    // them to the drawable: 0.5 in a window 1280 wide is 640.
    SDL_GetWindowSize(mWindow.window(), &windowWidth, &windowHeight);
    // Finger positions are fractions of the window.
    float x = event.x * static_cast<float>(windowWidth);
    float y = event.y * static_cast<float>(windowHeight);
    auto found = mFingers.find(event.fingerId);
    // A second down for a known finger, and a move or up for an unknown one, match no branch and
    // are ignored.
    if (event.type == SDL_FINGERDOWN && found == mFingers.end())
    {
        int pointer = freePointerId();
        mFingers.emplace(event.fingerId, pointer);
        beginTouch(pointer, x, y);
    }
    else if (event.type == SDL_FINGERMOTION && found != mFingers.end())
        moveTouch(found->second, x, y);
    else if (event.type == SDL_FINGERUP && found != mFingers.end())
    {
        endTouch(found->second, x, y);
        mFingers.erase(found);
    }
}

void InputTranslator::key(SDL_Keycode sdlKey, bool down)
{
    // SDL sends no text event for Backspace, so it becomes a deletion instead. Its release is
    // swallowed too, as the sink never saw a key press.
    if (mTextInput && sdlKey == SDLK_BACKSPACE)
    {
        if (down)
            mShell.onDeleteBackward();
        return;
    }
    if (mTextInput && typesText(sdlKey))
        return;
    int code = androidKeyCode(sdlKey);
    if (code == kAndroidKeyUnknown)
        return;
    // SDL's repeats of a held key are not filtered, so each arrives as another press.
    if (down)
        mShell.onKeyDown(code);
    else
        mShell.onKeyUp(code);
}

void InputTranslator::controllerAdded(int deviceIndex)
{
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller)
        return;
    // The added event carries a device index, while later events carry the instance id; the map is
    // therefore keyed by the instance id.
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // SDL counts the opens of a device, so the close below undoes only this second one.
    if (mControllers.count(id))
    {
        // SDL reports the controllers present at start once more; the first open stays.
        SDL_GameControllerClose(controller);
        return;
    }
    mControllers.emplace(id, controller);
    mShell.onControllerConnected(id, kControllerTypeGamepad, kControllerLayoutStandard);
}

void InputTranslator::controllerRemoved(SDL_JoystickID id)
{
    auto found = mControllers.find(id);
    if (found == mControllers.end())
        return;
    SDL_GameControllerClose(found->second);
    mControllers.erase(found);
    mShell.onControllerDisconnected(id);
}

// Press and release follow at once at the same spot, under an id that no current touch holds.
void InputTranslator::scriptTap(float x, float y)
{
    int pointer = freePointerId();
    beginTouch(pointer, x, y);
    endTouch(pointer, x, y);
}

// The script picks the id itself. A down for an id that is already in use does nothing, and moves
// or ups for an id that is not down are dropped by the helpers.
void InputTranslator::scriptTouch(int op, int id, float x, float y)
{
    if (op > 0 && !mPointers.count(id))
        beginTouch(id, x, y);
    else if (op == 0)
        moveTouch(id, x, y);
    else if (op < 0)
        endTouch(id, x, y);
}

void InputTranslator::scriptKey(SDL_Keycode sdlKey, bool down)
{
    key(sdlKey, down);
}

void InputTranslator::scriptPad(SDL_GameControllerButton button, bool down)
{
    // The script's controller has no SDL device behind it, so it is announced on first use, before
    // its first button, and is never entered in mControllers.
    if (!mScriptPadConnected)
    {
        mScriptPadConnected = true;
        mShell.onControllerConnected(kScriptControllerId, kControllerTypeGamepad, kControllerLayoutStandard);
    }
    int code = androidButtonCode(button);
    if (code != kAndroidKeyUnknown)
        mShell.onControllerButton(kScriptControllerId, code, down);
}

} // namespace launcher
