/*
 * Turns the controller reports of a Java class into events and a table of connected controllers.
 * create() makes the shared dispatcher and registers the natives with Java; each native then
 * queues its work for the main thread, where the matching handler runs. Connections, buttons and
 * hat directions go out as events through appendRecord, while sticks and triggers are stored in
 * the controller's axes for getAxisValue to read. The table has no lock, so the getters belong on
 * the main thread too.
 */
#include "Core/shell/ControllerDispatcher.h"

#include "Core/engine/cTaskManager.h"
#include "Core/shell/Director.h"
#include "Core/shell/Event.h"
#include "Core/shell/JniHelper.h"

#include <jni.h>

namespace shell
{

namespace
{

constexpr const char* kJavaClass = "com/utils/GameControllerInput";

ControllerDispatcher* gSharedDispatcher = nullptr;

/// Android key codes and axis numbers of controllers.
namespace eAndroid
{
enum Enum
{
    KeyDpadUp = 19,
    KeyDpadDown = 20,
    KeyDpadLeft = 21,
    KeyDpadRight = 22,
    KeyMenu = 82,
    KeyButtonA = 96,
    KeyButtonB = 97,
    KeyButtonX = 99,
    KeyButtonY = 100,
    KeyButtonL1 = 102,
    KeyButtonR1 = 103,
    KeyButtonL2 = 104,
    KeyButtonR2 = 105,
    KeyButtonStart = 108,
    KeyButton1 = 188,

    AxisX = 0,
    AxisY = 1,
    AxisZ = 11,
    AxisRZ = 14,
    AxisHatX = 15,
    AxisHatY = 16,
    AxisLTrigger = 17,
    AxisRTrigger = 18,
    AxisGas = 22,
    AxisBrake = 23,
};
} // namespace eAndroid

struct sButtonMapping
{
    int androidKeyCode;
    int button;
};

constexpr sButtonMapping kButtons[] = {
    {eAndroid::KeyButtonA, eControllerButton::A},
    {eAndroid::KeyButtonB, eControllerButton::B},
    {eAndroid::KeyButtonX, eControllerButton::X},
    {eAndroid::KeyButtonY, eControllerButton::Y},
    {eAndroid::KeyDpadLeft, eControllerButton::DpadLeft},
    {eAndroid::KeyDpadRight, eControllerButton::DpadRight},
    {eAndroid::KeyDpadUp, eControllerButton::DpadUp},
    {eAndroid::KeyDpadDown, eControllerButton::DpadDown},
    {eAndroid::KeyButtonL1, eControllerButton::L1},
    {eAndroid::KeyButtonR1, eControllerButton::R1},
    {eAndroid::KeyButtonStart, eControllerButton::Start},
};

/// The alternate layout's face buttons, and two buttons only it has; it wins where both match.
constexpr sButtonMapping kAlternateButtons[] = {
    {eAndroid::KeyButtonX, eControllerButton::A}, {eAndroid::KeyButtonY, eControllerButton::B},
    {eAndroid::KeyButtonA, eControllerButton::X}, {eAndroid::KeyButtonB, eControllerButton::Y},
    {eAndroid::KeyMenu, eControllerButton::Menu}, {eAndroid::KeyButton1, eControllerButton::Button1},
};

template <size_t N> int lookUp(const sButtonMapping (&table)[N], int androidKeyCode)
{
    // 0 stands for no match, so no button in a table may have the value 0.
    for (const sButtonMapping& mapping : table)
        if (mapping.androidKeyCode == androidKeyCode)
            return mapping.button;
    return 0;
}

void appendRecord(int type, int first, int second)
{
    Event event(type);
    // A receiver must read the same positions: the controller id at 0, and at 4 the button or
    // type, or 0 for a disconnect.
    event.setInt(0, first);
    event.setInt(4, second);
    Director::sharedDirector()->appendEvent(event);
}

// The natives run on whichever Java thread reports the controller; the table is the main
// thread's, so each only queues its work. The queue outlives any task manager, so a report that
// comes before the engine exists waits for the first frame that runs the queue.
template <typename Work> void onMainThread(Work work)
{
    Tovk::cTaskManager::runOnMainThread(
        [work]
        {
            // Looked up when the work runs, not when it is queued: a report made before create()
            // still counts if the dispatcher exists by then, and is dropped if not.
            if (ControllerDispatcher* dispatcher = ControllerDispatcher::sharedControllerDispatcher())
                work(*dispatcher);
        });
}

void JNICALL nativeGamepadButtonDown(JNIEnv*, jclass, jint id, jint keyCode, jint layout)
{
    onMainThread([=](ControllerDispatcher& d) { d.onButton(id, keyCode, layout, true); });
}

void JNICALL nativeGamepadButtonUp(JNIEnv*, jclass, jint id, jint keyCode, jint layout)
{
    onMainThread([=](ControllerDispatcher& d) { d.onButton(id, keyCode, layout, false); });
}

// The unnamed jint is not used but must stay, since the registered signature has three ints before
// the float.
void JNICALL nativeGamepadAxisValueChanged(JNIEnv*, jclass, jint id, jint axis, jint, jfloat value)
{
    onMainThread([=](ControllerDispatcher& d) { d.onAxis(id, axis, value); });
}

void JNICALL nativeGamepadConnected(JNIEnv*, jclass, jint id, jint type)
{
    onMainThread([=](ControllerDispatcher& d) { d.onConnected(id, type); });
}

void JNICALL nativeGamepadDisconnected(JNIEnv*, jclass, jint id, jint)
{
    onMainThread([=](ControllerDispatcher& d) { d.onDisconnected(id); });
}

// Names and signatures must match the Java declarations, or registration fails. "(IIIF)V" means
// three ints and a float, returning void; JNIEnv and jclass are not part of it. The casts hide the
// parameter types from the compiler, so a change to a native's parameters needs the same change
// here.
const JNINativeMethod kNatives[] = {
    {const_cast<char*>("nativeGamepadButtonDown"), const_cast<char*>("(III)V"),
     reinterpret_cast<void*>(&nativeGamepadButtonDown)},
    {const_cast<char*>("nativeGamepadButtonUp"), const_cast<char*>("(III)V"),
     reinterpret_cast<void*>(&nativeGamepadButtonUp)},
    {const_cast<char*>("nativeGamepadAxisValueChanged"), const_cast<char*>("(IIIF)V"),
     reinterpret_cast<void*>(&nativeGamepadAxisValueChanged)},
    {const_cast<char*>("nativeGamepadConnected"), const_cast<char*>("(II)V"),
     reinterpret_cast<void*>(&nativeGamepadConnected)},
    {const_cast<char*>("nativeGamepadDisconnected"), const_cast<char*>("(II)V"),
     reinterpret_cast<void*>(&nativeGamepadDisconnected)},
};

} // namespace

ControllerDispatcher* ControllerDispatcher::sharedControllerDispatcher()
{
    return gSharedDispatcher;
}

void ControllerDispatcher::create()
{
    if (gSharedDispatcher)
        return;
    gSharedDispatcher = new ControllerDispatcher();
    // Called after the pointer is set, so that work from a report made during start-up finds the
    // dispatcher.
    gSharedDispatcher->startJavaSide();
}

void ControllerDispatcher::startJavaSide()
{
    JNIEnv* env = JniHelper::getJNIEnv();
    if (!env)
        return;
    jclass inputClass = JniHelper::getClassID(kJavaClass, env);
    if (!inputClass)
        return;
    JniMethodInfo_ getInstance;
    JniMethodInfo_ init;
    if (JniHelper::getStaticMethodInfo(getInstance, kJavaClass, "getInstance",
                                       "()Lcom/utils/GameControllerInput;"))
    {
        jobject instance = env->CallStaticObjectMethod(getInstance.classID, getInstance.methodID);
        // The exception is cleared before anything else is done with JNI, because few JNI calls
        // are allowed while one is pending.
        const bool gotInstance =
            !JniHelper::clearException(env, "GameControllerInput.getInstance") && instance;
        const bool registered =
            gotInstance &&
            env->RegisterNatives(inputClass, kNatives, sizeof(kNatives) / sizeof(kNatives[0])) == JNI_OK;
        if (gotInstance && !registered)
            JniHelper::clearException(env, "GameControllerInput natives");
        // init comes last: the natives must be bound by the time the Java object may call them.
        if (registered && JniHelper::getMethodInfo(init, kJavaClass, "init", "()V"))
        {
            env->CallVoidMethod(instance, init.methodID);
            JniHelper::clearException(env, "GameControllerInput.init");
            env->DeleteLocalRef(init.classID);
        }
        if (instance)
            env->DeleteLocalRef(instance);
        env->DeleteLocalRef(getInstance.classID);
    }
    env->DeleteLocalRef(inputClass);
}

int ControllerDispatcher::buttonOf(int androidKeyCode, int layout)
{
    // In the alternate layout key 96 gives X, while key 102 is not in that table and falls through
    // to L1. In any other layout key 82 matches nothing and gives 0.
    if (layout == kLayoutAlternate)
        if (const int button = lookUp(kAlternateButtons, androidKeyCode))
            return button;
    return lookUp(kButtons, androidKeyCode);
}

void ControllerDispatcher::onConnected(int id, int type)
{
    appendRecord(eEventType::ControllerConnected, id, type);
    for (sController& controller : mControllers)
    {
        if (controller.connected)
            continue;
        controller = sController{};
        controller.connected = true;
        // Trigger keys count until a trigger axis reports; onAxis then turns them off for this
        // connection.
        controller.digitalTriggers = true;
        controller.id = id;
        controller.type = type;
        return;
    }
    // A ninth controller is reported but not stored.
}

void ControllerDispatcher::onDisconnected(int id)
{
    appendRecord(eEventType::ControllerDisconnected, id, 0);
    // Every slot with this id is freed, so one disconnect also undoes a repeated connect.
    for (sController& controller : mControllers)
        if (controller.connected && controller.id == id)
            controller = sController{};
}

void ControllerDispatcher::onButton(int id, int androidKeyCode, int layout, bool down)
{
    // Trigger keys give no event but set the axis to 1 or 0, so getAxisValue serves both kinds of
    // trigger. Once a trigger axis has reported, the keys are ignored; otherwise a trigger pulled
    // to 0.5 would jump to 1.
    if (androidKeyCode == eAndroid::KeyButtonL2 || androidKeyCode == eAndroid::KeyButtonR2)
    {
        const int axis = androidKeyCode == eAndroid::KeyButtonL2 ? eControllerAxis::LeftTrigger
                                                                 : eControllerAxis::RightTrigger;
        for (sController& controller : mControllers)
            if (controller.connected && controller.id == id && controller.digitalTriggers)
                controller.axes[axis] = down ? 1.0f : 0.0f;
        return;
    }
    // The table is not consulted here, so a controller that found no free slot still gets its
    // button events, though its axes are not kept.
    const int button = buttonOf(androidKeyCode, layout);
    if (button)
        appendRecord(down ? eEventType::ControllerButtonDown : eEventType::ControllerButtonUp, id, button);
}

void ControllerDispatcher::setHat(int id, bool& state, bool pressed, int button)
{
    // Hat reports can repeat a value; only a change may give an event.
    if (state == pressed)
        return;
    state = pressed;
    appendRecord(pressed ? eEventType::ControllerButtonDown : eEventType::ControllerButtonUp, id, button);
}

void ControllerDispatcher::onAxis(int id, int androidAxis, float value)
{
    for (sController& controller : mControllers)
    {
        if (!controller.connected || controller.id != id)
            continue;
        switch (androidAxis)
        {
        case eAndroid::AxisX:
            controller.axes[eControllerAxis::LeftX] = value;
            break;
        case eAndroid::AxisY:
            // Android reports up as negative, so the sign is flipped: a stick pushed fully up
            // arrives as -1 and is stored as 1.
            controller.axes[eControllerAxis::LeftY] = -value;
            break;
        case eAndroid::AxisZ:
            controller.axes[eControllerAxis::RightX] = value;
            break;
        case eAndroid::AxisRZ:
            controller.axes[eControllerAxis::RightY] = -value;
            break;
        case eAndroid::AxisLTrigger:
        case eAndroid::AxisBrake:
            // One flag covers both triggers, so the first report from either axis, even a 0, turns
            // off both trigger keys.
            controller.digitalTriggers = false;
            controller.axes[eControllerAxis::LeftTrigger] = value;
            break;
        case eAndroid::AxisRTrigger:
        case eAndroid::AxisGas:
            controller.digitalTriggers = false;
            controller.axes[eControllerAxis::RightTrigger] = value;
            break;
        case eAndroid::AxisHatX:
            // Both directions are checked on each report: a jump from -1 to 1 releases left, then
            // presses right. The comparison is exact, so 0.5 counts as centred.
            setHat(id, controller.hatLeft, value == -1.0f, eControllerButton::DpadLeft);
            setHat(id, controller.hatRight, value == 1.0f, eControllerButton::DpadRight);
            break;
        case eAndroid::AxisHatY:
            setHat(id, controller.hatUp, value == -1.0f, eControllerButton::DpadUp);
            setHat(id, controller.hatDown, value == 1.0f, eControllerButton::DpadDown);
            break;
        default:
            break;
        }
    }
}

int ControllerDispatcher::getControllerCount() const
{
    int count = 0;
    for (const sController& controller : mControllers)
        count += controller.connected ? 1 : 0;
    return count;
}

int ControllerDispatcher::getControllerID(int index) const
{
    // index counts down over connected slots only. With slots 0 and 2 taken, index 1 becomes 0 at
    // slot 0, slot 1 is skipped and slot 2 matches. An index past the last controller gives -1.
    for (const sController& controller : mControllers)
        if (controller.connected && index-- == 0)
            return controller.id;
    return -1;
}

int ControllerDispatcher::getControllerType(int id) const
{
    for (const sController& controller : mControllers)
        if (controller.connected && controller.id == id)
            return controller.type;
    return 0;
}

float ControllerDispatcher::getAxisValue(int id, int axis) const
{
    // Keeps the index inside axes. A bad axis and an unknown id both read as 0, the same as a
    // stick at rest.
    if (axis < 0 || axis >= eControllerAxis::Count)
        return 0.0f;
    for (const sController& controller : mControllers)
        if (controller.connected && controller.id == id)
            return controller.axes[axis];
    return 0.0f;
}

} // namespace shell
