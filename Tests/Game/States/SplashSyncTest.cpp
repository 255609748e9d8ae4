// The splash state's wait for a cloud load of the progress while the device is online, on the real
// GUI manager and Java VM: the box that comes after ten seconds, the network asked again every ten,
// and the two ways out, the load ending and the player's cancel.

#include "../Gui/GameGuiRig.h"
#include "Support/JavaVm.h"

#include "Game/Data/cUserData.h"
#include "Game/Gui/cButtonNormal.h"
#include "Game/Screens/cMessageBox.h"
#include "Game/Services/cDeviceAndSystem.h"
#include "Game/States/cGSSplash.h"

#include <memory>

namespace
{

using testsupport::JavaVm;
using testsupport::LocalRef;

class SplashSync : public gamegui::GameGuiRig
{
protected:
    void SetUp() override
    {
        GameGuiRig::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        servePicture("images/dialog_box.png", 64, 64, {70, 90, 140, 255}, 6);
        servePicture("images/Dialogue_header.png", 360, 64, {200, 120, 30, 255}, 3);
        servePicture("images/Button_200.png", 200, 80, {40, 160, 40, 255}, 4);
        servePicture("images/pointer.png", 32, 32, {255, 255, 255, 255});

        // Online whatever this machine's network is, for the rest of the process.
        JNIEnv* env = JavaVm::env();
        LocalRef<jclass> type(env->FindClass("com/utils/DeviceAndSystem"));
        ASSERT_NE(type.get(), nullptr);
        jmethodID script = env->GetStaticMethodID(type, "scriptNetwork", "(Z)V");
        env->CallStaticVoidMethod(type, script, JNI_TRUE);
        JavaVm::expectNoException("scriptNetwork");
        device = std::make_unique<cDeviceAndSystem>();
        ASSERT_TRUE(device->isConnectedToNetwork());

        progress = std::make_unique<cUserData>();
        progress->setCloudState(cUserData::kCloudLoading);
    }

    void TearDown() override
    {
        progress.reset();
        device.reset();
        GameGuiRig::TearDown();
    }

    /// The splash after 10.1 s of waiting: the box has just come.
    Tovk::shared_ptr<cMessageBox> waitForTheBox(cGSSplash& splash)
    {
        splash.pollThreadSchedule(9.9f);
        EXPECT_EQ(splash.getSyncBox(), nullptr);
        splash.pollThreadSchedule(0.2f);
        return Tovk::shared_ptr<cMessageBox>(splash.getSyncBox());
    }

    std::unique_ptr<cDeviceAndSystem> device;
    std::unique_ptr<cUserData> progress;
};

TEST_F(SplashSync, TheBoxComesAfterTenSecondsAndGoesWithTheLoad)
{
    cGSSplash splash;
    const Tovk::shared_ptr<cMessageBox> box = waitForTheBox(splash);
    ASSERT_NE(box.get(), nullptr);
    EXPECT_EQ(box->getParent(), root.get());
    ASSERT_EQ(box->getButtons().size(), 1u);
    EXPECT_EQ(box->getButtons()[0]->getTag(), cGSSplash::kSyncCancelButton);
    EXPECT_EQ(box->getButtons()[0]->getLocalizedText(), "CANCEL");
    EXPECT_FLOAT_EQ(splash.getNextSyncCheck(), 20.0f);

    // Still online at the next check: the same box stands, and the network is asked again in 10 s.
    splash.pollThreadSchedule(10.0f);
    EXPECT_EQ(splash.getSyncBox(), box.get());
    EXPECT_FLOAT_EQ(splash.getNextSyncCheck(), 30.0f);
    EXPECT_EQ(progress->getCloudState(), cUserData::kCloudLoading);

    // The load ends between two checks: the box goes at once, and the load stays as it ended even
    // when the box's finished event still arrives afterwards.
    progress->setCloudState(cUserData::kCloudLoaded);
    splash.pollThreadSchedule(0.1f);
    EXPECT_EQ(splash.getSyncBox(), nullptr);
    EXPECT_EQ(box->getParent(), nullptr);
    box->mOnFinished.raiseNow(box.get());
    EXPECT_EQ(progress->getCloudState(), cUserData::kCloudLoaded);
}

TEST_F(SplashSync, CancelGivesUpTheLoadAndTakesTheBoxAway)
{
    cGSSplash splash;
    const Tovk::shared_ptr<cMessageBox> box = waitForTheBox(splash);
    ASSERT_NE(box.get(), nullptr);
    run(0.3f); // faded in
    cButtonNormal* cancel = box->getButtons().at(0);
    const Tovk::sGuiVec2 centre =
        windowPoint(cancel, {cancel->getContentSize().x / 2.0f, cancel->getContentSize().y / 2.0f});
    tap(centre.x, centre.y);
    EXPECT_EQ(box->mResult, cGSSplash::kSyncCancelButton);
    EXPECT_EQ(progress->getCloudState(), cUserData::kCloudFailed);
    EXPECT_EQ(splash.getSyncBox(), nullptr);
    EXPECT_EQ(box->getParent(), nullptr);
}

} // namespace
