#pragma once

#include "Core/engine/Profiler.h"
#include "Core/gui/widgets/cWidget.h"

#include <vector>

namespace Tovk
{

/// The profile screen's graph: one bar per recorded frame, stacked from the times of the nodes that
/// have a colour, over a bar of the whole frame time. Touches drag the graph sideways; a tap picks
/// the frame under it as the current frame.
class cGraphVisualizer : public cWidget
{
    TOVK_OBJECT(cGraphVisualizer, cWidget)

public:
    static constexpr int kFrameWidth = 8;                 ///< Pixels per frame; the scroll counts these.
    static constexpr float kSecondsPerHeight = 1.0f / 30; ///< A frame this long fills the content height.
    static constexpr float kTapDistance = 8.0f;           ///< Pixels a touch may move and still pick.
    static constexpr const char* kMaterial = "color.gmt";
    static constexpr int kPaletteSize = 8;

    cGraphVisualizer();

    static void registerClass();

    void draw(cGuiRenderer* renderer) override;
    bool handleEvent(sGuiEvent& event) override;

    /// Appends one frame's node entries (copied) and its duration in seconds.
    void addFrameData(const sProfileNodeInfo* nodes, unsigned count, float frameTime);
    /// Draws the node in palette colour `colour`; -1 hides it.
    void showNode(int node, int colour);
    void hideNodes();
    int getNodeColour(int node) const;
    /// Scrolls to the frame: scroll position = frame x 8.
    void setCurrentFrame(unsigned frame);
    unsigned getCurrentFrame() const { return mScroll / kFrameWidth; }
    unsigned getScroll() const { return mScroll; }
    unsigned getFrameCount() const { return static_cast<unsigned>(mFrames.size()); }
    const std::vector<sProfileNodeInfo>& getFrameNodes(unsigned frame) const { return mFrames[frame].nodes; }
    float getFrameTime(unsigned frame) const { return mFrames[frame].frameTime; }

private:
    struct sFrame
    {
        std::vector<sProfileNodeInfo> nodes;
        float frameTime = 0.0f; ///< Seconds.
    };

    void scrollBy(float pixels);

    std::vector<sFrame> mFrames;
    int mColours[kProfileMaxNodes]; ///< Palette index per node; -1 hidden.
    unsigned mScroll = 0;           ///< Pixels; the current frame's left edge.
    int mTouchId = -1;
    float mTouchStartX = 0.0f;
    float mTouchLastX = 0.0f;
    bool mDragged = false;
    std::vector<unsigned char> mVertices; ///< Reused between draws.
};

} // namespace Tovk
