/*
 * Starts the Java VM, binds the native methods and builds one activity with its view, once per
 * process, for the test suites that derive from ShellTest. Tests then call Java methods by name
 * and signature; Java calls back into the native shell, whose results wait as main-thread tasks
 * and as events in the director's queue. takeEvents() collects both, and runs before each test as
 * well, so that none sees the records of another.
 */
#include "ShellFixture.h"

#include "Core/engine/cTaskManager.h"
#include "Core/shell/Director.h"
#include "Core/shell/EGLView.h"
#include "Support/JavaVm.h"
#include "Support/ShellNatives.h"

#include <cstdarg>

using testsupport::JavaVm;

namespace shelltest
{

namespace
{

// Global references, because the objects are used long after the calls that created them. They are
// null until SetUpTestSuite() has run and are kept until the process ends.
jobject gActivity = nullptr;
jobject gView = nullptr;

// The stand-in of the game's start-up: the view gets a landscape frame and goes to the director.
void JNICALL initStandIn(JNIEnv*, jclass, jint, jint)
{
    // The size passed by Java is ignored. The frame always gets the fixed size, which the expected
    // values of the tests rely on, and gets it before the director receives the view.
    shell::EGLView* view = shell::EGLView::sharedOpenGLView();
    view->setFrameSize(kFrameWidth, kFrameHeight);
    shell::Director::sharedDirector()->setOpenGLView(view);
}

// Trades a local reference for a global one. The local reference is deleted, so the caller must
// not use it afterwards.
jobject newGlobal(JNIEnv* env, jobject local)
{
    jobject global = env->NewGlobalRef(local);
    env->DeleteLocalRef(local);
    return global;
}

// Needs the native methods to be bound already. The view is asked for after onCreate, which is
// where an Android activity builds its views.
void createActivity()
{
    JNIEnv* env = JavaVm::env();
    testsupport::LocalRef<jclass> activityClass(env->FindClass("com/velmoragames/shell/ShellActivity"));
    jmethodID constructor = env->GetMethodID(activityClass, "<init>", "()V");
    jobject created = env->NewObject(activityClass, constructor);
    JavaVm::expectNoException("new ShellActivity");
    gActivity = newGlobal(env, created);
    env->CallVoidMethod(gActivity, env->GetMethodID(activityClass, "onCreate", "()V"));
    JavaVm::expectNoException("ShellActivity.onCreate");
    jmethodID getView =
        env->GetMethodID(activityClass, "getGLSurfaceView", "()Lcom/velmoragames/shell/ShellGLSurfaceView;");
    jobject view = env->CallObjectMethod(gActivity, getView);
    JavaVm::expectNoException("getGLSurfaceView");
    gView = newGlobal(env, view);
}

// Shared body of callView() and callActivity(). The method is looked up in the object's actual
// class, inherited methods included. ASSERT_NE needs a void function and leaves only this one, so
// the callers still reach their va_end.
void callVoidV(jobject target, const char* method, const char* signature, va_list args)
{
    JNIEnv* env = JavaVm::env();
    testsupport::LocalRef<jclass> type(env->GetObjectClass(target));
    jmethodID id = env->GetMethodID(type, method, signature);
    ASSERT_NE(id, nullptr) << method;
    env->CallVoidMethodV(target, id, args);
    JavaVm::expectNoException(method);
}

} // namespace

// GoogleTest calls this once for each suite that derives from ShellTest, but the VM, the activity
// and the view may be made only once; the static flag makes later calls return at once.
void ShellTest::SetUpTestSuite()
{
    static bool sStarted = false;
    if (sStarted)
        return;
    sStarted = true;
    JavaVm::env();
    // Comes before any Java object is created, because Java code can call a native method only
    // once it is bound.
    testsupport::bindShellNatives(&initStandIn);
    // Static, so it outlives the tests; application() hands out a reference to the shared
    // instance.
    static RecordingApplication sApplication;
    // Reported while the library is not started: GameControllerInput keeps it for init().
    JNIEnv* env = JavaVm::env();
    jobject input = controllerInput();
    testsupport::LocalRef<jclass> inputClass(env->GetObjectClass(input));
    env->CallVoidMethod(input, env->GetMethodID(inputClass, "onControllerConnected", "(III)V"),
                        kEarlyControllerId, kEarlyControllerType, 0);
    JavaVm::expectNoException("onControllerConnected");
    env->DeleteLocalRef(input);
    // Comes after the controller report above, which has to arrive before the start.
    createActivity();
    // The surface: the renderer calls nativeInit, here the stand-in of the game.
    callView("onSurfaceCreated", "(II)V", static_cast<jint>(kFrameHeight), static_cast<jint>(kFrameWidth));
}

void ShellTest::SetUp()
{
    // Discards what the start-up or the test before has left in the queue.
    takeEvents();
}

// The unchecked cast holds only while the shared application is the RecordingApplication made in
// SetUpTestSuite().
RecordingApplication& ShellTest::application()
{
    return static_cast<RecordingApplication&>(*shell::Application::sharedApplication());
}

// The reference stays with the fixture; callers must not delete it.
jobject ShellTest::view()
{
    return gView;
}

jobject ShellTest::activity()
{
    return gActivity;
}

// Empties the queue: a second call without new input returns nothing.
std::vector<shell::Event> ShellTest::takeEvents()
{
    // Runs first, because a waiting task may change the view or queue events itself. Some tests
    // call this function only for this step.
    Tovk::cTaskManager::runMainThreadTasks();
    std::vector<shell::Event> events;
    shell::Event event;
    while (shell::Director::sharedDirector()->getEvent(event))
        events.push_back(event);
    return events;
}

// The arguments must fit the JNI signature exactly, since nothing converts them: F is read as a
// double, J as 64 bits.
void ShellTest::callView(const char* method, const char* signature, ...)
{
    va_list args;
    va_start(args, signature);
    callVoidV(gView, method, signature, args);
    va_end(args);
}

// Does not go through callVoidV(), because it needs the result and the call for a boolean method.
jboolean ShellTest::callViewBoolean(const char* method, const char* signature, ...)
{
    JNIEnv* env = JavaVm::env();
    testsupport::LocalRef<jclass> type(env->GetObjectClass(gView));
    jmethodID id = env->GetMethodID(type, method, signature);
    va_list args;
    va_start(args, signature);
    const jboolean result = env->CallBooleanMethodV(gView, id, args);
    va_end(args);
    JavaVm::expectNoException(method);
    return result;
}

void ShellTest::callActivity(const char* method, const char* signature, ...)
{
    va_list args;
    va_start(args, signature);
    callVoidV(gActivity, method, signature, args);
    va_end(args);
}

// The class name is written with slashes, as FindClass expects. The method is static, so no object
// is needed.
void ShellTest::callStatic(const char* className, const char* method, const char* signature, ...)
{
    JNIEnv* env = JavaVm::env();
    testsupport::LocalRef<jclass> type(env->FindClass(className));
    jmethodID id = env->GetStaticMethodID(type, method, signature);
    ASSERT_NE(id, nullptr) << method;
    va_list args;
    va_start(args, signature);
    env->CallStaticVoidMethodV(type, id, args);
    va_end(args);
    JavaVm::expectNoException(method);
}

// Passes no arguments, so the signature must have an empty parameter list and return D.
double ShellTest::callStaticDouble(const char* className, const char* method, const char* signature)
{
    JNIEnv* env = JavaVm::env();
    testsupport::LocalRef<jclass> type(env->FindClass(className));
    const double value = env->CallStaticDoubleMethod(type, env->GetStaticMethodID(type, method, signature));
    JavaVm::expectNoException(method);
    return value;
}

// Returns a local reference that belongs to the caller, who deletes it after use, as
// SetUpTestSuite() does.
jobject ShellTest::controllerInput()
{
    JNIEnv* env = JavaVm::env();
    testsupport::LocalRef<jclass> type(env->FindClass("com/utils/GameControllerInput"));
    jobject instance = env->CallStaticObjectMethod(
        type, env->GetStaticMethodID(type, "getInstance", "()Lcom/utils/GameControllerInput;"));
    JavaVm::expectNoException("GameControllerInput.getInstance");
    return instance;
}

} // namespace shelltest
