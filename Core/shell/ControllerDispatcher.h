#pragma once

namespace shell
{

/// Engine button numbers of controller records.
namespace eControllerButton
{
enum Enum
{
    A = 1,
    B = 2,
    DpadLeft = 3,
    DpadRight = 4,
    DpadUp = 5,
    DpadDown = 6,
    Start = 7,
    L1 = 8,
    R1 = 9,
    X = 12,
    Y = 13,
    Menu = 14,
    Button1 = 15,
};
} // namespace eControllerButton

/// Engine axis numbers of getAxisValue().
namespace eControllerAxis
{
enum Enum
{
    LeftX = 0,
    LeftY = 1, ///< Positive upward.
    RightX = 2,
    RightY = 3, ///< Positive upward.
    LeftTrigger = 4,
    RightTrigger = 5,
    Count = 22,
};
} // namespace eControllerAxis

/// The connected game controllers and their axis values, fed by the natives of the Java class
/// com/utils/GameControllerInput, the only way controller input enters the library. The natives
/// may arrive on any Java thread, so each hands its work to the main thread's queue; the table and
/// the records it appends are touched on the main thread only.
class ControllerDispatcher
{
public:
    static constexpr int kMaxControllers = 8;
    /// The layout value of controllers whose face buttons are labelled the other way.
    static constexpr int kLayoutAlternate = 1;

    /// Created by the director; null before.
    static ControllerDispatcher* sharedControllerDispatcher();
    /// Makes the one dispatcher, registers the natives and starts the Java side.
    static void create();

    // Applied on the main thread.
    void onConnected(int id, int type);
    void onDisconnected(int id);
    void onButton(int id, int androidKeyCode, int layout, bool down);
    void onAxis(int id, int androidAxis, float value);

    int getControllerCount() const;
    /// The id of the i-th connected controller, or -1.
    int getControllerID(int index) const;
    /// The type given when the controller connected, or 0.
    int getControllerType(int id) const;
    /// The value of an engine axis (0 to 21) of that controller; 0 for anything unknown.
    float getAxisValue(int id, int axis) const;
    /// Controllers are found by the Java side; nothing to start here.
    void startDiscovery() {}

    /// The engine button of a controller key code under a layout; 0 when it has none.
    static int buttonOf(int androidKeyCode, int layout);

private:
    struct sController
    {
        bool connected = false;
        bool digitalTriggers = false; ///< Trigger buttons drive the trigger axes until a real axis reports.
        int id = 0;
        int type = 0;
        bool hatLeft = false, hatRight = false, hatUp = false, hatDown = false;
        float axes[eControllerAxis::Count] = {};
    };

    ControllerDispatcher() = default;
    void startJavaSide();
    void setHat(int id, bool& state, bool pressed, int button);

    sController mControllers[kMaxControllers];
};

} // namespace shell
