#pragma once
// The shell as the Java side drives it: one real VM with the shell's natives bound, one activity
// with its view, and a stand-in for the game's application that records what the shell asks of it.

#include "Core/shell/Application.h"
#include "Core/shell/Event.h"

#include <gtest/gtest.h>
#include <jni.h>

#include <vector>

namespace shelltest
{

/// The frame size the stand-in game gives the view.
constexpr float kFrameWidth = 1000.0f;
constexpr float kFrameHeight = 500.0f;
/// A controller the launcher reported before the library started.
constexpr int kEarlyControllerId = 99;
constexpr int kEarlyControllerType = 7;

class RecordingApplication : public shell::Application
{
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { ++backgroundCalls; }
    void applicationWillEnterForeground() override { ++foregroundCalls; }
    void step(float dt) override { steps.push_back(dt); }

    std::vector<float> steps;
    int backgroundCalls = 0;
    int foregroundCalls = 0;
};

/// Starts everything once per process and empties the input queues before each test.
class ShellTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    void SetUp() override;

    static RecordingApplication& application();
    /// The activity's view (a global reference).
    static jobject view();
    static jobject activity();

    /// Runs the posted main-thread calls, then takes every queued record.
    static std::vector<shell::Event> takeEvents();

    // Calls into the Java objects, as the launcher does.
    static void callView(const char* method, const char* signature, ...);
    static jboolean callViewBoolean(const char* method, const char* signature, ...);
    static void callActivity(const char* method, const char* signature, ...);
    static void callStatic(const char* className, const char* method, const char* signature, ...);
    static double callStaticDouble(const char* className, const char* method, const char* signature);
    static jobject controllerInput();
};

} // namespace shelltest
