// A screen's widgets driven as the Java shell drives the game: touches and keys enter through the
// shell's native entry points, wait in the director's queue and reach the GUI as the application
// pumps them.
#include "../render/GuiRig.h"

#include "Core/engine/cTaskManager.h"
#include "Core/gui/widgets/cButton.h"
#include "Core/gui/widgets/cSlider.h"
#include "Core/shell/ControllerDispatcher.h"
#include "Core/shell/Director.h"
#include "Core/shell/EGLView.h"
#include "Core/shell/Event.h"
#include "Core/shell/ShellExports.h"
#include "Support/JavaVm.h"

#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

namespace
{

using testsupport::JavaVm;
using Tovk::cButton;
using Tovk::cSlider;
using Tovk::cWidget;

constexpr float kWindowWidth = 1280.0f;
constexpr float kWindowHeight = 720.0f;
constexpr int kFinger = Tovk::sGuiEvent::kFingerSource;
constexpr int kAndroidKeyA = 29; ///< The shell gives it to the game as 'a'.
constexpr int kEngineKeyA = 97;
constexpr int kControllerId = 5;
constexpr int kAndroidButtonX = 99; ///< The standard layout's X.

class ScreenThroughShell : public guitest::GuiRig
{
protected:
    void SetUp() override
    {
        JavaVm::env();
        shell::ControllerDispatcher::create();
        GuiRig::SetUp();
        Tovk::cWidget::setGlobalMaterial(material);
        shell::EGLView* view = shell::EGLView::sharedOpenGLView();
        view->setFrameSize(kWindowWidth, kWindowHeight);
        shell::Director::sharedDirector()->setOpenGLView(view);
        manager->setWindow({kWindowWidth, kWindowHeight}, {0, 0, 0, 0}, 160);
        root = new cWidget();
        manager->setRootWidget(root);
        pump();
    }

    /// The application's event pump: the shell's records are the GUI's, byte for byte.
    void pump()
    {
        Tovk::cTaskManager::runMainThreadTasks();
        shell::Event event;
        while (shell::Director::sharedDirector()->getEvent(event))
        {
            Tovk::sGuiEvent guiEvent;
            std::memcpy(static_cast<void*>(&guiEvent), &event, sizeof(event));
            Tovk::GuiPushEvent(guiEvent);
        }
    }

    // The natives as the Java renderer calls them; y counts from the window's top.
    static void touchBegin(int id, float x, float y)
    {
        Java_com_velmoragames_shell_ShellRenderer_nativeTouchesBegin(JavaVm::env(), nullptr, id, x, y,
                                                                     kFinger);
    }
    static void touchEnd(int id, float x, float y)
    {
        Java_com_velmoragames_shell_ShellRenderer_nativeTouchesEnd(JavaVm::env(), nullptr, id, x, y, kFinger);
    }
    static void touchMove(int id, float x, float y)
    {
        JNIEnv* env = JavaVm::env();
        testsupport::LocalRef<jintArray> ids(env->NewIntArray(1));
        testsupport::LocalRef<jfloatArray> xs(env->NewFloatArray(1));
        testsupport::LocalRef<jfloatArray> ys(env->NewFloatArray(1));
        env->SetIntArrayRegion(ids, 0, 1, &id);
        env->SetFloatArrayRegion(xs, 0, 1, &x);
        env->SetFloatArrayRegion(ys, 0, 1, &y);
        Java_com_velmoragames_shell_ShellRenderer_nativeTouchesMove(env, nullptr, ids, xs, ys, kFinger);
    }

public:
    /// The launcher's calls into the Java controller class, which reports them to the natives.
    static void callController(const char* method, const char* signature, ...)
    {
        JNIEnv* env = JavaVm::env();
        testsupport::LocalRef<jclass> type(env->FindClass("com/utils/GameControllerInput"));
        testsupport::LocalRef<jobject> input(env->CallStaticObjectMethod(
            type, env->GetStaticMethodID(type, "getInstance", "()Lcom/utils/GameControllerInput;")));
        JavaVm::expectNoException("GameControllerInput.getInstance");
        va_list args;
        va_start(args, signature);
        env->CallVoidMethodV(input, env->GetMethodID(type, method, signature), args);
        va_end(args);
        JavaVm::expectNoException(method);
    }

    void pressed(cButton*) { ++presses; }

protected:
    cWidget* root = nullptr;
    int presses = 0;
};

TEST_F(ScreenThroughShell, TapKeyAndControllerButtonPressTheButton)
{
    // 100 x 50 around (200, 200) from the bottom: the window's rows 495..545 from the top.
    cButton* button = new cButton(solidImage("button.png", 100, 50, {0, 255, 0, 255}),
                                  Tovk::cLocalizedString("", Tovk::FromFLOC), nullptr);
    button->setPosition({200, 200});
    button->setShortcut(kEngineKeyA, shell::eControllerButton::X);
    button->mOnPressed.addNonManagedHandler(
        Tovk::cEvent<cButton*>::tDelegate(this, &ScreenThroughShell::pressed));
    root->addChild(button, 0);

    touchBegin(1, 200, 520);
    touchEnd(1, 202, 522);
    pump();
    EXPECT_EQ(presses, 1) << "a tap on the button";

    touchBegin(2, 200, 400);
    touchEnd(2, 200, 400);
    pump();
    EXPECT_EQ(presses, 1) << "a tap 120 rows above it";

    EXPECT_TRUE(
        Java_com_velmoragames_shell_ShellRenderer_nativeKeyDown(JavaVm::env(), nullptr, kAndroidKeyA));
    Java_com_velmoragames_shell_ShellRenderer_nativeKeyUp(JavaVm::env(), nullptr, kAndroidKeyA);
    pump();
    EXPECT_EQ(presses, 2) << "the button's own key";

    callController("onControllerConnected", "(III)V", kControllerId, 0, 0);
    callController("onButtonDown", "(II)V", kControllerId, kAndroidButtonX);
    pump();
    EXPECT_EQ(presses, 3) << "the controller's X";
    EXPECT_TRUE(button->isHeld());
    callController("onButtonUp", "(II)V", kControllerId, kAndroidButtonX);
    pump();
    EXPECT_FALSE(button->isHeld());
    callController("onControllerDisconnected", "(I)V", kControllerId);
    pump();
}

TEST_F(ScreenThroughShell, DragMovesTheSlider)
{
    // A 200 x 20 track centred at (640, 360): node x is window x - 540, every row 350..370.
    cSlider* slider = new cSlider(solidImage("slider.png", 256, 64, {255, 255, 255, 255}), {0, 0, 200, 20},
                                  {0, 20, 180, 20}, Tovk::eSliderType::Fill);
    slider->setPosition({640, 360});
    root->addChild(slider, 0);

    touchBegin(3, 540 + 50, 360);
    pump();
    EXPECT_FLOAT_EQ(slider->getValue(), 50.0f / 200.0f);
    touchMove(3, 540 + 150, 362);
    pump();
    EXPECT_FLOAT_EQ(slider->getValue(), 150.0f / 200.0f);
    touchEnd(3, 540 + 150, 362);
    pump();
    EXPECT_FLOAT_EQ(slider->getValue(), 150.0f / 200.0f);
}

} // namespace
