// The director's statistics label over the engine's GUI: built over the root, filled every half
// second of frames, taken away again.

#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/widgets/cDockLayout.h"
#include "Core/gui/widgets/cLabel.h"
#include "Core/shell/Director.h"
#include "EngineRig.h"

#include <chrono>
#include <string>
#include <thread>

namespace
{

using namespace Tovk;
using enginetest::EngineRig;

using StatisticsLabel = EngineRig;

TEST_F(StatisticsLabel, ShowsTheFiguresOfHalfASecondOfFrames)
{
    start(cGameEngine::kRunTasks);
    shell::Director* director = shell::Director::sharedDirector();
    // Switched on before the GUI has a root: the label comes with the next call that finds one.
    director->setDisplayStats(true);
    cWidget* root = new cWidget();
    cGuiManager::mSingleton->setRootWidget(root);
    EXPECT_EQ(root->getChildCount(), 0);
    director->setDisplayStats(true);
    ASSERT_EQ(root->getChildCount(), 1);
    auto* dock = dynamic_cast<cDockLayout*>(root->getChildren()[0].widget.get());
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(dock->getMode(), eDockLayout::Unscaled);
    ASSERT_EQ(dock->getChildCount(), 1);
    auto* label = dynamic_cast<cLabel*>(dock->getChildren()[0].widget.get());
    ASSERT_NE(label, nullptr);
    EXPECT_FLOAT_EQ(label->getOpacity(), 0.8f);

    // Frames 0.2 s apart (the longest a frame counts): the third passes half a second, at 5 frames
    // a second of 200 ms each, which is red.
    director->frame();
    for (int i = 0; i < 3; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(210));
        director->frame();
    }
    const std::string text = label->getText();
    EXPECT_EQ(text.rfind("5.0 fps(avg 200.0ms, max 200.0ms) tex2d:", 0), 0u) << text;
    EXPECT_FLOAT_EQ(label->getColor().g, 0.3f);

    director->setDisplayStats(false);
    EXPECT_EQ(root->getChildCount(), 0);
}

} // namespace
