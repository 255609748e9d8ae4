#pragma once

namespace shell
{

class EGLTouchDelegate;

/// The GL view as the shell sees it: the frame size, the safe-area insets and the bookkeeping that
/// turns Java's pointer ids into the five touch slots of the input records. Every handle* call
/// appends its records to the director's event list; main thread only.
class EGLViewProtocol
{
public:
    static constexpr int kMaxTouches = 5;
    static constexpr int kMaxViewName = 399;

    struct sSize
    {
        float width = 0.0f;
        float height = 0.0f;
    };
    struct sRect
    {
        float x = 0.0f;
        float y = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
    };

    EGLViewProtocol();
    virtual ~EGLViewProtocol();

    virtual void end() = 0;
    virtual bool isOpenGLReady() = 0;
    virtual void swapBuffers() = 0;
    virtual void setIMEKeyboardState(bool open) = 0;
    virtual const sSize& getFrameSize() const;
    virtual void setFrameSize(float width, float height);
    /// Each non-null output gets the larger of the pixel inset and the fraction of the frame.
    virtual void getFrameSafeAreaInset(float* left, float* right, float* top, float* bottom);
    virtual void setFrameSafeAreaInset(float left, float right, float top, float bottom);
    virtual void setFrameSafeAreaInsetPercent(float left, float right, float top, float bottom);
    virtual void setTouchDelegate(EGLTouchDelegate* delegate);
    virtual void setViewName(const char* name);
    virtual void captureMouse(bool capture) = 0;

    const sSize& getDesignSize() const { return mDesignSize; }
    const char* getViewName() const { return mViewName; }

    void handleTouchesBegin(int count, const int* ids, const float* xs, const float* ys, int source);
    void handleTouchesMove(int count, const int* ids, const float* xs, const float* ys, int source);
    void handleTouchesEnd(int count, const int* ids, const float* xs, const float* ys, int source);
    void handleTouchesCancel(int count, const int* ids, const float* xs, const float* ys, int source);
    /// Cancels every tracked touch, in ascending id order, with x and y 0.
    void cancelTouches();
    /// A whole-state update: the list holds every pointer that is down, each with its ended flag.
    void handleTouches(int count, const int* ids, const float* xs, const float* ys, const bool* ended,
                       int source);

    void handleMouseWheelMoved(int delta);
    void handleMouseMoved(int x, int y, int unused);
    void handleMouseButtonPressed(int x, int y, int button);
    void handleMouseButtonReleased(int x, int y, int button);
    void handleCapturedMouseButtonPressed(int x, int y, int button);
    void handleCapturedMouseButtonReleased(int x, int y, int button);
    void handleCapturedMouseMoved(int x, int y, int unused);
    void handleCharEvent(unsigned codePoint);
    void handleKeyEvent(int key, bool down, bool flag1, bool flag2, bool flag3);

protected:
    /// The slot of a tracked id, or -1.
    int findSlot(int id) const;
    int takeFreeSlot();
    void releaseSlot(int slot);
    void appendTouch(int type, int slot, float x, float y, int source);
    void appendPointer(int type, int first, int second, int third);
    /// Moves surface pixels into the view: minus the view-port origin, divided by the scale.
    float viewX(float x) const { return (x - mViewPortRect.x) / mScaleX; }
    float viewY(float y) const { return (y - mViewPortRect.y) / mScaleY; }

    EGLTouchDelegate* mTouchDelegate = nullptr; ///< Never set by the system.
    sSize mFrameSize;                           ///< Pixels.
    sSize mDesignSize;                          ///< Pixels; follows the frame size.
    float mInsetLeft = 0.0f, mInsetRight = 0.0f, mInsetTop = 0.0f, mInsetBottom = 0.0f; ///< Pixels.
    /// Fractions of the frame's width (left, right) or height (top, bottom).
    float mInsetPercentLeft = 0.0f, mInsetPercentRight = 0.0f, mInsetPercentTop = 0.0f,
          mInsetPercentBottom = 0.0f;
    sRect mViewPortRect;
    char mViewName[kMaxViewName + 1] = {};
    float mScaleX = 1.0f;
    float mScaleY = 1.0f;

    int mSlotIds[kMaxTouches] = {}; ///< Java pointer id of each slot in use.
    unsigned mUsedSlots = 0;        ///< Bit n set while slot n is in use.
};

} // namespace shell
