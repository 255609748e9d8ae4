/*
 * Shows a snapshot of the profiler's ring as a graph with a list of nodes below it. onEnter builds
 * the widgets, copies the frames into the graph once and schedules onFrame on the engine's main
 * queue, which rebuilds the list when the graph is scrolled to another frame. The list is made
 * anew for each change, and a node's button carries the node index in its tag, which is how a
 * press finds its node. The panel owns the graph and the list, so their plain pointers are good
 * only while mPanel is held.
 */
#include "Core/engine/cGSProfileScreen.h"

#include "Core/engine/Profiler.h"
#include "Core/engine/cGameEngine.h"
#include "Core/engine/cGraphVisualizer.h"
#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/text/cLocalizedString.h"
#include "Core/gui/widgets/cButton.h"
#include "Core/gui/widgets/cDockLayout.h"

#include <cstdio>

namespace Tovk
{

namespace
{

// Positions are in these design units with y growing upwards: the graph covers y 560 to 960, and
// the list starts below it at 530 and runs down.
constexpr sGuiVec2 kDesignSize{1500.0f, 1000.0f};
constexpr sGuiVec2 kGraphPosition{50.0f, 560.0f}; ///< Lower-left corner.
constexpr sGuiVec2 kGraphSize{1400.0f, 400.0f};
constexpr sGuiVec2 kClosePosition{1400.0f, 975.0f};
constexpr float kListLeft = 60.0f;
constexpr float kListTop = 530.0f;
constexpr float kRowHeight = 20.0f;
constexpr float kColumnWidth = 360.0f;
constexpr int kRowsPerColumn = 25;
constexpr float kMilliseconds = 1000.0f;

} // namespace

// Takes the panel off the GUI root when the state is deleted without onExit; after onExit mPanel
// is null and nothing is left to do.
cGSProfileScreen::~cGSProfileScreen()
{
    if (mPanel)
        mPanel->removeFromParent();
}

void cGSProfileScreen::onEnter(const char*, const char*)
{
    cGuiManager* gui = cGuiManager::mSingleton;
    mPanel = new cDockLayout(eDockLayout::FitCenter, kDesignSize, true);
    if (gui && gui->getRootWidget())
        gui->getRootWidget()->addChild(mPanel.get(), cWidget::kTopZOrder);

    // The cast settles which constructor a bare nullptr would mean.
    cButton* close =
        new cButton(static_cast<const char*>(nullptr), cLocalizedString("CLOSE", FromFLOC), kFont);
    close->setPosition(kClosePosition);
    close->mOnPressed.addHandler(this, &cGSProfileScreen::onClosePressed);
    mPanel->addChild(close, 2);

    mList = new cWidget();
    mList->setActive(true);
    mPanel->addChild(mList, 1, kListTag);

    mGraph = new cGraphVisualizer();
    mGraph->setAnchorPoint({0.0f, 0.0f});
    mGraph->setPosition(kGraphPosition);
    mGraph->setContentSize(kGraphSize);
    mPanel->addChild(mGraph, 1, kGraphTag);

    mSoloNode = -1;
    // Matches no frame, so the list counts as not built yet.
    mListFrame = ~0u;
    // The graph needs its frames and node colours first, because rebuildList reads the current
    // frame and the colours from it.
    fillGraph();
    showAllNodes();
    rebuildList();
    if (cGameEngine* engine = cGameEngine::mSingleton)
        engine->getMainQueue().schedule(this, &cGSProfileScreen::onFrame, 0.0f, false);
}

void cGSProfileScreen::update(float) {}

void cGSProfileScreen::onExit(const char*)
{
    // The call is matched by object and method, so this pair must stay the same as the one
    // scheduled in onEnter.
    if (cGameEngine* engine = cGameEngine::mSingleton)
        engine->getMainQueue().unSchedule(cEventQueue::tCall(this, &cGSProfileScreen::onFrame));
    if (mPanel)
        mPanel->removeFromParent();
    // Dropping the panel may delete the graph and the list with it, so their pointers are cleared
    // too; onFrame and rebuildList test them.
    mPanel = nullptr;
    mGraph = nullptr;
    mList = nullptr;
}

void cGSProfileScreen::onOverride(const char*) {}

void cGSProfileScreen::onResume(const char*) {}

// A frame without nodes is added as well, with null and 0, so the graph has one entry for each
// slot of the ring.
void cGSProfileScreen::fillGraph()
{
    // Oldest first, so the graph reads left to right in time and the current frame is the last.
    for (int back = ProfileGetFrameCount() - 1; back >= 0; --back)
    {
        unsigned count = 0;
        const sProfileNodeInfo* nodes = ProfileGetNodeInfo(back, count);
        mGraph->addFrameData(nodes, count, ProfileGetFrameTime(back));
    }
    mGraph->setCurrentFrame(mGraph->getFrameCount() - 1);
}

void cGSProfileScreen::showAllNodes()
{
    // Runs over the whole table size and not just the nodes known now, so a node added later
    // already has a colour. Colours repeat after kPaletteSize nodes.
    for (int node = 0; node < kProfileMaxNodes; ++node)
        mGraph->showNode(node, node % cGraphVisualizer::kPaletteSize);
}

void cGSProfileScreen::rebuildList()
{
    if (!mList || !mGraph)
        return;
    mList->removeAllChildren();
    const unsigned frame = mGraph->getCurrentFrame();
    // Stored before the range test, so a frame that has no list is not tried again on each
    // onFrame.
    mListFrame = frame;
    if (frame >= mGraph->getFrameCount())
        return;
    const std::vector<sProfileNodeInfo>& nodes = mGraph->getFrameNodes(frame);
    const int count = ProfileNodeCount();
    // Nodes are counted as of now, while the picked frame may be older and hold fewer; the missing
    // ones are listed with zeros.
    for (int node = 0; node < count; ++node)
    {
        const sProfileNodeInfo info = static_cast<std::size_t>(node) < nodes.size()
                                          ? nodes[static_cast<std::size_t>(node)]
                                          : sProfileNodeInfo{};
        const char* name = ProfileNodeName(node);
        char text[256];
        // A node "draw" with 0.0125 s and 3 ends reads "draw 12.50 x3 ". Longer text is cut at 255
        // characters.
        std::snprintf(text, sizeof(text), "%s %.2f x%d ", name ? name : "", info.time * kMilliseconds,
                      static_cast<int>(info.count));
        cButton* button =
            new cButton(static_cast<const char*>(nullptr), cLocalizedString(text, FromFLOC), kFont);
        button->setAnchorPoint({0.0f, 0.5f});
        // Fills a column downwards before starting the next: node 27 is in column 1, row 2, at x
        // 60 + 360 = 420 and y 530 - 2 * 20 = 490.
        button->setPosition({kListLeft + kColumnWidth * static_cast<float>(node / kRowsPerColumn),
                             kListTop - kRowHeight * static_cast<float>(node % kRowsPerColumn)});
        // A negative colour marks a node the graph does not show; its button is drawn smaller but
        // can still be pressed.
        if (mGraph->getNodeColour(node) < 0)
            button->setScale(kInactiveScale);
        button->mOnPressed.addHandler(this, &cGSProfileScreen::onNodePressed);
        mList->addChild(button, 0, kFirstNodeTag + node);
    }
}

void cGSProfileScreen::onFrame(float)
{
    if (mGraph && mGraph->getScroll() / cGraphVisualizer::kFrameWidth != mListFrame)
        rebuildList();
}

void cGSProfileScreen::onNodePressed(cButton* button)
{
    // Undoes the tag set in rebuildList: tag 130 is node 27.
    const int node = static_cast<int>(button->getTag()) - kFirstNodeTag;
    if (node == mSoloNode)
    {
        mSoloNode = -1;
        showAllNodes();
    }
    else
    {
        mSoloNode = node;
        // All nodes are hidden first, so a node shown alone before does not stay next to the new
        // one.
        mGraph->hideNodes();
        mGraph->showNode(node, node % cGraphVisualizer::kPaletteSize);
    }
    // The pressed button goes with the old list; its widget lives until the next GUI update.
    rebuildList();
}

void cGSProfileScreen::onClosePressed(cButton*)
{
    if (cGameEngine* engine = cGameEngine::mSingleton)
        engine->getStateManager().popState();
}

} // namespace Tovk
