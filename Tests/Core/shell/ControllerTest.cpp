#include "Core/engine/cTaskManager.h"
#include "Core/shell/ControllerDispatcher.h"
#include "Core/shell/Director.h"
#include "Core/shell/JniHelper.h"
#include "ShellFixture.h"
#include "Support/JavaVm.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using shell::ControllerDispatcher;
using shell::Event;
using shelltest::ShellTest;
using testsupport::JavaVm;
using testsupport::LocalRef;

namespace
{

// Android key codes and axes, as the launcher reports them.
constexpr int kButtonA = 96, kButtonB = 97, kButtonX = 99, kButtonY = 100, kButtonL1 = 102, kButtonR1 = 103,
              kButtonL2 = 104, kButtonR2 = 105, kButtonStart = 108, kButtonSelect = 109, kMenu = 82,
              kButton1 = 188, kDpadUp = 19, kDpadDown = 20, kDpadLeft = 21, kDpadRight = 22;
constexpr int kAxisX = 0, kAxisY = 1, kAxisZ = 11, kAxisRZ = 14, kAxisHatX = 15, kAxisHatY = 16,
              kAxisLTrigger = 17, kAxisRTrigger = 18, kAxisGas = 22, kAxisBrake = 23;

class ControllerTest : public ShellTest
{
protected:
    void TearDown() override
    {
        for (int id : mConnected)
            call(nullptr, "onControllerDisconnected", "(I)V", id);
        takeEvents();
    }

    /// Calls the Java controller class, as the launcher does, on the calling thread.
    static void call(JNIEnv* env, const char* method, const char* signature, ...)
    {
        if (!env)
            env = JavaVm::env();
        jobject input = controllerInput(env);
        LocalRef<jclass> type(env->GetObjectClass(input));
        va_list args;
        va_start(args, signature);
        env->CallVoidMethodV(input, env->GetMethodID(type, method, signature), args);
        va_end(args);
        env->DeleteLocalRef(input);
        EXPECT_FALSE(env->ExceptionCheck()) << method;
    }
    static jobject controllerInput(JNIEnv* env)
    {
        LocalRef<jclass> type(env->FindClass("com/utils/GameControllerInput"));
        jobject input = env->CallStaticObjectMethod(
            type, env->GetStaticMethodID(type, "getInstance", "()Lcom/utils/GameControllerInput;"));
        EXPECT_FALSE(env->ExceptionCheck());
        return input;
    }
    void connect(int id, int type, int layout = 0)
    {
        call(nullptr, "onControllerConnected", "(III)V", id, type, layout);
        mConnected.push_back(id);
    }
    void button(int id, int keyCode, bool down)
    {
        call(nullptr, down ? "onButtonDown" : "onButtonUp", "(II)V", id, keyCode);
    }
    void axis(int id, int androidAxis, float value)
    {
        call(nullptr, "onAxisChanged", "(IIF)V", id, androidAxis, static_cast<double>(value));
    }
    static ControllerDispatcher& dispatcher() { return *ControllerDispatcher::sharedControllerDispatcher(); }

    std::vector<int> mConnected;
};

/// The {type, first int, second int} of each record.
std::vector<std::vector<int>> summary(const std::vector<Event>& events)
{
    std::vector<std::vector<int>> rows;
    for (const Event& event : events)
        rows.push_back({event.type, event.getInt(0), event.getInt(4)});
    return rows;
}

TEST_F(ControllerTest, ControllerReportedBeforeTheLibraryStartedIsKept)
{
    EXPECT_EQ(dispatcher().getControllerType(shelltest::kEarlyControllerId), shelltest::kEarlyControllerType);
}

TEST_F(ControllerTest, HatGivesDpadButtons)
{
    connect(5, 1);
    takeEvents();
    axis(5, kAxisHatX, -1.0f);
    axis(5, kAxisHatX, 0.0f);
    axis(5, kAxisHatX, 1.0f);
    axis(5, kAxisHatX, 1.0f); // no change: nothing
    axis(5, kAxisHatY, -1.0f);
    axis(5, kAxisHatY, 1.0f);
    axis(5, kAxisHatY, 0.0f);
    // Nothing reaches the queue until the main thread runs the posted calls.
    Event event;
    EXPECT_FALSE(shell::Director::sharedDirector()->getEvent(event));
    const std::vector<std::vector<int>> expected = {
        {16, 5, 3}, {17, 5, 3}, {16, 5, 4}, {16, 5, 5}, {17, 5, 5}, {16, 5, 6}, {17, 5, 6},
    };
    EXPECT_EQ(summary(takeEvents()), expected);
}

TEST_F(ControllerTest, ButtonsFollowTheLayout)
{
    connect(1, 2, 0);
    connect(2, 2, 1);
    struct Case
    {
        int keyCode;
        int standard; ///< 0: no record
        int alternate;
    };
    const Case cases[] = {
        {kButtonA, 1, 12}, {kButtonB, 2, 13},     {kButtonX, 12, 1},    {kButtonY, 13, 2},
        {kDpadLeft, 3, 3}, {kDpadRight, 4, 4},    {kDpadUp, 5, 5},      {kDpadDown, 6, 6},
        {kButtonL1, 8, 8}, {kButtonR1, 9, 9},     {kButtonStart, 7, 7}, {kMenu, 0, 14},
        {kButton1, 0, 15}, {kButtonSelect, 0, 0}, {kButtonL2, 0, 0},    {kButtonR2, 0, 0},
    };
    takeEvents();
    for (const Case& c : cases)
    {
        for (int id : {1, 2})
        {
            button(id, c.keyCode, true);
            button(id, c.keyCode, false);
            const int expected = id == 1 ? c.standard : c.alternate;
            std::vector<std::vector<int>> rows;
            if (expected)
                rows = {{16, id, expected}, {17, id, expected}};
            EXPECT_EQ(summary(takeEvents()), rows) << "key " << c.keyCode << " layout " << id - 1;
        }
    }
}

TEST_F(ControllerTest, AxesAreStoredPerController)
{
    connect(8, 3);
    axis(8, kAxisX, 0.5f);
    axis(8, kAxisY, 0.25f);
    axis(8, kAxisZ, -0.75f);
    axis(8, kAxisRZ, -0.5f);
    axis(8, 40, 0.9f);     // not a controller axis: ignored
    axis(9, kAxisX, 1.0f); // no such controller
    takeEvents();
    EXPECT_EQ(dispatcher().getAxisValue(8, 0), 0.5f);
    EXPECT_EQ(dispatcher().getAxisValue(8, 1), -0.25f); // y is turned upward
    EXPECT_EQ(dispatcher().getAxisValue(8, 2), -0.75f);
    EXPECT_EQ(dispatcher().getAxisValue(8, 3), 0.5f);
    EXPECT_EQ(dispatcher().getAxisValue(9, 0), 0.0f);
    EXPECT_EQ(dispatcher().getAxisValue(8, 22), 0.0f);
    EXPECT_EQ(dispatcher().getAxisValue(8, -1), 0.0f);
}

TEST_F(ControllerTest, RealTriggerAxesEndTheDigitalTriggers)
{
    connect(3, 1);
    button(3, kButtonL2, true);
    button(3, kButtonR2, true);
    takeEvents();
    EXPECT_EQ(dispatcher().getAxisValue(3, 4), 1.0f);
    EXPECT_EQ(dispatcher().getAxisValue(3, 5), 1.0f);
    button(3, kButtonR2, false);
    takeEvents();
    EXPECT_EQ(dispatcher().getAxisValue(3, 5), 0.0f);

    axis(3, kAxisLTrigger, 0.3f);
    button(3, kButtonL2, false);
    button(3, kButtonR2, true);
    EXPECT_TRUE(takeEvents().empty());
    EXPECT_EQ(dispatcher().getAxisValue(3, 4), 0.3f);
    EXPECT_EQ(dispatcher().getAxisValue(3, 5), 0.0f);
    axis(3, kAxisGas, 0.6f);
    axis(3, kAxisBrake, 0.1f);
    axis(3, kAxisRTrigger, 0.7f);
    takeEvents();
    EXPECT_EQ(dispatcher().getAxisValue(3, 4), 0.1f);
    EXPECT_EQ(dispatcher().getAxisValue(3, 5), 0.7f);
}

TEST_F(ControllerTest, ConnectAndDisconnectAreReported)
{
    const int before = dispatcher().getControllerCount();
    connect(40, 6);
    std::vector<std::vector<int>> expected = {{18, 40, 6}};
    EXPECT_EQ(summary(takeEvents()), expected);
    EXPECT_EQ(dispatcher().getControllerCount(), before + 1);
    EXPECT_EQ(dispatcher().getControllerID(before), 40);
    EXPECT_EQ(dispatcher().getControllerID(before + 1), -1);

    call(nullptr, "onControllerDisconnected", "(I)V", 40);
    mConnected.clear();
    expected = {{19, 40, 0}};
    EXPECT_EQ(summary(takeEvents()), expected);
    EXPECT_EQ(dispatcher().getControllerCount(), before);
    EXPECT_EQ(dispatcher().getControllerType(40), 0);
}

TEST_F(ControllerTest, NinthControllerIsReportedButNotStored)
{
    const int free = ControllerDispatcher::kMaxControllers - dispatcher().getControllerCount();
    for (int i = 0; i < free + 1; ++i)
        connect(200 + i, 1);
    const std::vector<Event> events = takeEvents();
    EXPECT_EQ(events.size(), static_cast<size_t>(free + 1));
    EXPECT_EQ(dispatcher().getControllerCount(), ControllerDispatcher::kMaxControllers);
    EXPECT_EQ(dispatcher().getControllerType(200 + free), 0);
    button(200 + free, kButtonA, true); // a button of the unstored one is still reported
    EXPECT_EQ(takeEvents().size(), 1u);
}

class ControllerThreadedTest : public ControllerTest
{
};

TEST_F(ControllerThreadedTest, ReportsFromAnotherThreadWaitForTheMainThread)
{
    connect(60, 1);
    takeEvents();
    // A Java thread of its own, like Android's input thread.
    std::thread inputThread(
        []
        {
            JNIEnv* env = shell::JniHelper::getJNIEnv();
            ASSERT_NE(env, nullptr);
            for (int i = 0; i < 100; ++i)
            {
                call(env, "onButtonDown", "(II)V", 60, kButtonA);
                call(env, "onButtonUp", "(II)V", 60, kButtonA);
            }
        });
    inputThread.join();
    const std::vector<Event> events = takeEvents();
    ASSERT_EQ(events.size(), 200u);
    for (size_t i = 0; i < events.size(); ++i)
        EXPECT_EQ(events[i].type, i % 2 == 0 ? 16 : 17);
}

} // namespace
