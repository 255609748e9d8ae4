// The profile screen and its graph over the real engine: the profiler's frames in the graph, the
// list of nodes for the picked frame, a node shown alone and all again, touches that scroll and pick.

#include "../gui/widgets/WidgetDrawRig.h"
#include "Core/engine/Profiler.h"
#include "Core/engine/cGSProfileScreen.h"
#include "Core/engine/cGraphVisualizer.h"
#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/widgets/cButton.h"
#include "Core/gui/widgets/cDockLayout.h"
#include "EngineRig.h"

#include <fstream>
#include <iterator>

namespace
{

using namespace Tovk;

// Builds a touch event in the slot layout the graph reads: the integer 1 in slot 0, then x and y
// as floats in slots 1 and 2.
sGuiEvent touch(int type, float x, float y)
{
    sGuiEvent event;
    event.type = type;
    event.setInt(0, 1);
    event.setFloat(1, x);
    event.setFloat(2, y);
    return event;
}

TEST(GraphVisualizer, BarsStackTheShownNodesOverTheFrameTime)
{
    widgettest::cQuadRecorder recorder;
    cGraphVisualizer graph;
    graph.setAnchorPoint({0, 0});
    graph.setContentSize({16, 30}); // two frames of 8 pixels; 1/30 s fills the height
    sProfileNodeInfo nodes[2];
    // Against the full height of 1/30 s, 1/60 s is half, so node 0's bar is 15 of the 30 pixels
    // high.
    nodes[0].time = 1.0f / 60.0f;
    nodes[1].time = 1.0f / 120.0f;
    graph.addFrameData(nodes, 2, 1.0f / 30.0f);
    graph.addFrameData(nodes, 2, 1.0f / 60.0f);
    nodes[0].time = 1.0f; // the graph keeps its own copy
    EXPECT_FLOAT_EQ(graph.getFrameNodes(0)[0].time, 1.0f / 60.0f);
    graph.showNode(0, 2);
    // A colour of -1 marks a node that is not shown; drawing leaves it out, which is why node 1
    // adds no bar below.
    EXPECT_EQ(graph.getNodeColour(1), -1);

    graph.draw(&recorder);
    ASSERT_EQ(recorder.primitiveCalls.size(), 1u);
    const widgettest::sPrimitiveCall& call = recorder.primitiveCalls[0];
    EXPECT_EQ(call.format, eGuiVertexFormat::Position | eGuiVertexFormat::Color);
    // Per frame a bar of its time and one of node 0; node 1 has no colour.
    ASSERT_EQ(call.count, 16u);
    // The count above is 2 frames x 2 bars x 4 corners = 16. Each vertex takes three words, x, y
    // and colour, so corner 3 of quad 1 is vertex 7 and its position starts at word 21.
    const auto vertex = [&call](int quad, int corner)
    {
        const std::size_t at = std::size_t(quad * 4 + corner) * 3;
        return sGuiVec2{call.words[at], call.words[at + 1]};
    };
    // The bar ends at x = 7 although a frame is 8 pixels wide, which leaves a gap of one pixel
    // before the next frame.
    EXPECT_EQ(vertex(0, 3), (sGuiVec2{7, 30})) << "the first frame's bar is 1/30 s high";
    EXPECT_EQ(vertex(1, 3), (sGuiVec2{7, 15})) << "node 0 took half of it";
    EXPECT_EQ(vertex(2, 0), (sGuiVec2{8, 0})) << "the second frame starts 8 pixels on";
    EXPECT_EQ(vertex(2, 3), (sGuiVec2{15, 15}));

    // Picking a frame also scrolls to it: frame 1 x 8 pixels = 8, so frame 0 drops out of the next
    // drawing.
    graph.setCurrentFrame(1);
    EXPECT_EQ(graph.getScroll(), 8u);
    // The recorder adds to its list on each draw, so the earlier call is removed before counting
    // again.
    recorder.primitiveCalls.clear();
    graph.draw(&recorder);
    ASSERT_EQ(recorder.primitiveCalls.size(), 1u);
    EXPECT_EQ(recorder.primitiveCalls[0].count, 8u) << "only the frames from the scroll position on";
    graph.hideNodes();
    EXPECT_EQ(graph.getNodeColour(0), -1);
}

TEST(GraphVisualizer, ATapPicksAFrameAndADragScrolls)
{
    cGraphVisualizer graph;
    graph.setAnchorPoint({0, 0});
    graph.setContentSize({80, 30});
    // Twenty frames of 8 pixels make 160, twice the widget's width. A frame without nodes may pass
    // a null pointer with a count of 0.
    for (int i = 0; i < 20; ++i)
        graph.addFrameData(nullptr, 0, 0.01f);

    sGuiEvent begin = touch(eGuiEventType::TouchBegin, 20, 10), end = touch(eGuiEventType::TouchEnd, 20, 10);
    EXPECT_TRUE(graph.handleEvent(begin));
    EXPECT_TRUE(graph.handleEvent(end));
    // 20 / 8 = 2.5, rounded down to frame 2. This pick also moves the scroll to 2 x 8 = 16, the
    // starting point of the drag below.
    EXPECT_EQ(graph.getCurrentFrame(), 2u) << "20 pixels in, 8 to a frame";

    sGuiEvent press = touch(eGuiEventType::TouchBegin, 60, 10),
              move = touch(eGuiEventType::TouchMove, 20, 10),
              release = touch(eGuiEventType::TouchEnd, 20, 10);
    graph.handleEvent(press);
    graph.handleEvent(move);
    graph.handleEvent(release);
    EXPECT_EQ(graph.getScroll(), 16u + 40u) << "dragged 40 pixels to the left; no frame picked";

    sGuiEvent outside = touch(eGuiEventType::TouchBegin, 100, 10);
    EXPECT_FALSE(graph.handleEvent(outside));
}

// Runs the screen inside a started engine with an empty root widget, so a test can check what the
// screen adds to the root and takes away again.
class ProfileScreen : public enginetest::EngineRig
{
protected:
    void SetUp() override
    {
        EngineRig::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // set-up would go on with a half-built rig.
        if (HasFatalFailure())
            return;
        // The fonts are copied from the build's data into the rig's before the engine starts. A
        // file that cannot be opened is written as an empty one.
        for (const char* file : {"fonts/rpgfont.fixfnt", "fonts/rpgfont.png"})
        {
            std::ifstream baked(std::string(DT_BINARY_DIR) + "/data/" + file, std::ios::binary);
            writeData(file,
                      std::string(std::istreambuf_iterator<char>(baked), std::istreambuf_iterator<char>()));
        }
        start(cGameEngine::kRunTasks);
        root = new cWidget();
        cGuiManager::mSingleton->setRootWidget(root.get());
    }
    void TearDown() override
    {
        // The test's own reference to the root is dropped while the engine still runs, so it does
        // not outlive the teardown.
        root = nullptr;
        EngineRig::TearDown();
    }

    // A node's button is found by its tag, kFirstNodeTag plus the node's index in the profiler.
    static cButton* button(cWidget* list, int node)
    {
        return list->getChildByTag<cButton>(cGSProfileScreen::kFirstNodeTag + node);
    }

    shared_ptr<cWidget> root;
};

TEST_F(ProfileScreen, ListsTheNodesOfThePickedFrameAndShowsOneAlone)
{
    const int alpha = ProfileNodeID("alpha");
    const int beta = ProfileNodeID("beta");
    ASSERT_GE(alpha, 0);
    ASSERT_GE(beta, 0);
    // A new frame takes its node count when it begins, so both names are registered before this
    // call. Two frames then get different figures for alpha, which lets the list show which one is
    // picked.
    ProfileNextFrame();
    ProfileRaw(alpha, 0.005f, 2);
    ProfileNextFrame();
    ProfileRaw(alpha, 0.25f, 3);
    ProfileRaw(beta, 0.125f, 1);

    cGSProfileScreen screen;
    screen.onEnter("", "");
    ASSERT_NE(screen.getPanel(), nullptr);
    EXPECT_EQ(screen.getPanel()->getParent(), root.get());
    EXPECT_EQ(root->getChildren().back().widget.get(), screen.getPanel());
    cWidget* list = screen.getPanel()->getChildByTag(cGSProfileScreen::kListTag);
    auto* graph = screen.getPanel()->getChildByTag<cGraphVisualizer>(cGSProfileScreen::kGraphTag);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(graph, nullptr);
    // The graph holds the profiler's whole ring, oldest first, while the profiler counts back from
    // the newest: graph index 510 is its frame 0 and 509 its frame 1.
    EXPECT_EQ(graph->getFrameCount(), 511u);
    EXPECT_EQ(graph->getCurrentFrame(), 510u) << "the current frame, the newest";

    ASSERT_NE(button(list, alpha), nullptr);
    // Times are listed in milliseconds, followed by the count: 0.25 s x 1000 = 250.00, with x3
    // from the raw sample.
    EXPECT_EQ(button(list, alpha)->getLocalizedText(), "alpha 250.00 x3 ");
    EXPECT_EQ(button(list, beta)->getLocalizedText(), "beta 125.00 x1 ");
    EXPECT_FLOAT_EQ(button(list, beta)->getScale(), 1.0f);

    // The press acts as a toggle: the first one leaves alpha as the only node with a colour, the
    // second brings the others back.
    button(list, alpha)->raiseOnPressed();
    EXPECT_GE(graph->getNodeColour(alpha), 0);
    EXPECT_EQ(graph->getNodeColour(beta), -1);
    EXPECT_FLOAT_EQ(button(list, beta)->getScale(), 0.75f) << "a hidden node is listed smaller";
    button(list, alpha)->raiseOnPressed();
    EXPECT_GE(graph->getNodeColour(beta), 0) << "pressed again, all nodes show";

    // Picking the frame before: the list follows on the next main-queue pass.
    graph->setCurrentFrame(509);
    // The list is not refreshed inside setCurrentFrame, so the queue has to run once before the
    // older figures, 0.005 s = 5.00 ms, can be read.
    engine->getMainQueue().process(0.016f);
    EXPECT_EQ(button(list, alpha)->getLocalizedText(), "alpha 5.00 x2 ");

    // Leaving takes the panel off the root, which is empty again as it was before onEnter.
    screen.onExit("");
    EXPECT_EQ(root->getChildCount(), 0);
}

} // namespace
