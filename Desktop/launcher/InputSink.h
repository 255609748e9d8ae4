#pragma once
// Where translated input goes: the game's view, in Android's terms. The view's requests that
// change how input is translated (mouse capture, the keyboard for text) are read back here too.

namespace launcher
{

// Android's numbering, as the Java view expects it.
constexpr int kSourceTouchscreen = 1;
constexpr int kSourceCapturedMouse = 2;
constexpr int kSourceMouse = 3;

class InputSink
{
public:
    virtual ~InputSink() = default;

    virtual void onTouchBegan(int id, float x, float y, int source) = 0;
    virtual void onTouchEnded(int id, float x, float y, int source) = 0;
    virtual void onTouchMoved(int id, float x, float y, int source) = 0;
    virtual void onTouchCancelled(int id, float x, float y) = 0;
    virtual bool onKeyDown(int androidKeyCode) = 0;
    virtual bool onKeyUp(int androidKeyCode) = 0;
    virtual void onMouseWheel(int delta) = 0;
    virtual void onInsertText(const char* utf8) = 0;
    virtual void onDeleteBackward() = 0;

    virtual void onControllerConnected(int id, int type, int layout) = 0;
    virtual void onControllerDisconnected(int id) = 0;
    virtual void onControllerButton(int id, int androidKeyCode, bool down) = 0;
    virtual void onControllerAxis(int id, int androidAxis, float value) = 0;

    virtual bool isMouseCaptured() = 0;
    virtual bool isIMEKeyboardOpen() = 0;
};

} // namespace launcher
