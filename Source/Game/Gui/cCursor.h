#pragma once

#include "Core/gui/geometry/sGuiColor3f.h"
#include "Core/gui/manager/cGuiFocusHandler.h"
#include "Core/gui/resources/cImage.h"
#include "Core/gui/widgets/cWidget.h"

#include <map>
#include <vector>

/// The focus cursor: lets the player work every screen with a d-pad, a keyboard or a game controller.
/// One invisible widget at the top of the GUI root for the whole process, installed as the GUI
/// manager's focus handler. It keeps one focused widget, moves the focus to the best neighbour in the
/// pressed direction, hands the select key and the key-up events to the focused widget, and shows the
/// focus by pulsing that widget's colour. The focus changes only while a game controller is connected.
class cCursor : public Tovk::cWidget, public Tovk::cGuiFocusHandler
{
    TOVK_OBJECT(cCursor, Tovk::cWidget)

public:
    enum eEventType
    {
        Left = 0,
        Right = 1,
        Up = 2,
        Down = 3,
        Select = 4,
    };

    /// Event type that asks a widget whether it blocks what lies below it (modal layers answer true).
    static constexpr int kProbeEventType = 28;
    /// Event types from here on (touches and above) are never the cursor's.
    static constexpr int kFirstUnhandledEventType = Tovk::eGuiEventType::TouchBegin;
    static constexpr int kFocusActionTag = 9998;
    static constexpr float kBobRate = 10.0f;     ///< Bob angle per second.
    static constexpr float kBobAmplitude = 5.0f; ///< Parent units sideways.
    static constexpr float kPulseStart = 1.5f;   ///< Colour factor the pulse starts from.
    static constexpr float kPulseLow = 0.75f;    ///< Of the saved colour.
    static constexpr float kPulseHigh = 1.2f;    ///< Of the saved colour.
    static constexpr float kPulseSeconds = 0.5f; ///< Each half of the pulse.
    static constexpr float kPulseEaseRate = 2.0f;
    static constexpr float kMinDirectionDot = 0.99f; ///< About 8 degrees off the pressed direction.
    static constexpr float kMaxRelativeGap = 100.0f; ///< Gap over the window's diagonal.
    static constexpr float kTouchingGap = 0.01f;     ///< Below it the rectangles count as touching.
    static constexpr float kCentreDistanceWeight = 0.0001f;
    static constexpr float kNoScore = 1e10f;

    // Controller buttons the cursor maps.
    static constexpr int kButtonSelect = 1;
    static constexpr int kButtonLeft = 3;
    static constexpr int kButtonRight = 4;
    static constexpr int kButtonUp = 5;
    static constexpr int kButtonDown = 6;
    static constexpr int kKeyUp = 293;
    static constexpr int kKeyDown = 294;

    cCursor();
    ~cCursor() override;

    static void registerClass();

    void draw(Tovk::cGuiRenderer* renderer) override;
    bool handleEvent(Tovk::sGuiEvent& event) override;
    /// Moves the focus or passes the event to the focused widget; always handled.
    bool handleEvent(Tovk::sGuiEvent& event, eEventType kind, bool isDown);

    // Focus handler.
    void setFocusedWidget(Tovk::cWidget* widget, bool flag) override;
    void setEnabled(bool enabled) override;
    bool getEnabled() override { return mEnabled; }

    /// Without a controller it only remembers the widget; otherwise the focus moves to it (none when null).
    void setFocusedWidgetNow(Tovk::cWidget* widget);

    void setImage(const char* name);
    void setImage(Tovk::cImage* image);

    /// Runs every frame on the GUI manager's schedule queue.
    void update(float dt);

    bool isWidgetFocusable(Tovk::cWidget* widget, bool requireOnScreen);
    /// Appends the focusable widgets of the subtree in event-routing order, top-most first; true when
    /// a modal layer stopped the walk.
    bool collectFocusable(std::vector<Tovk::cWidget*>& list, Tovk::cWidget* widget);
    bool isOnScreen(Tovk::cWidget* widget);
    /// Whether an event routed from the GUI root would reach the widget before a modal layer takes it.
    bool canGetEvents(Tovk::cWidget* widget);
    void startAnimRec(Tovk::cWidget* widget);
    void stopAnimRec(Tovk::cWidget* widget);

    /// A key or controller-button event as the cursor reads it; false for inputs it does not map.
    static bool mapEvent(const Tovk::sGuiEvent& event, eEventType& kind, bool& isDown);

    Tovk::cWidget* getFocusedWidget() const { return mFocusedWidget.get(); }
    Tovk::cWidget* getRequestedWidget() const { return mRequestedWidget.get(); }
    bool getRequestFlag() const { return mRequestFlag; }
    bool isControllerPresent() const { return mControllerPresent; }
    Tovk::sGuiVec2 getLastFocusPoint() const { return mLastFocusPoint; }
    float getBobAngle() const { return mBobAngle; }

private:
    static bool controllerConnected();
    static bool entersWalk(const Tovk::cWidget* widget);
    /// The walk of canGetEvents: 1 reached, -1 blocked, 0 neither.
    int routeProbe(Tovk::cWidget* at, Tovk::cWidget* target);
    void moveFocus(eEventType kind);
    Tovk::cWidget* chooseFocus();
    void followFocus(float dt);
    bool passToFocused(Tovk::sGuiEvent& event);

    Tovk::shared_ptr<Tovk::cImage> mImage;
    float mBobAngle = 0.0f;
    Tovk::weak_ptr<Tovk::cWidget> mFocusedWidget;
    Tovk::weak_ptr<Tovk::cWidget> mRequestedWidget; ///< Remembered while no controller is connected.
    bool mRequestFlag = false;
    Tovk::sGuiVec2 mLastFocusPoint; ///< GUI world space.
    bool mEnabled = true;
    bool mControllerPresent = false;
    std::map<Tovk::cWidget*, Tovk::sGuiColor3f> mSavedColours; ///< Colours the pulse replaced.
};
