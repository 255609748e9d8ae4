/*
 * Draws recorded frames as stacked bars and turns touches into scrolling or picking. The scroll
 * position in pixels ties the parts together: drags and setCurrentFrame write it, and draw divides
 * it by the frame width to find the leftmost bar, which is also the current frame. One touch at a
 * time is followed, from its begin to its end or cancel.
 */
#include "Core/engine/cGraphVisualizer.h"

#include "Core/gui/render/cGuiRenderer.h"
#include "Core/object/cClassRegistration.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Tovk
{

namespace
{

// Copied bytewise into the vertex buffer, so the field order must match the Position and Color
// format given to the renderer. A vertex takes 12 bytes, a quad 48.
struct sColourVertex
{
    float x;
    float y;
    unsigned char rgba[4];
};

/// Node colours, by palette index.
constexpr unsigned char kPalette[cGraphVisualizer::kPaletteSize][4] = {
    {255, 80, 80, 255},   {80, 220, 80, 255},  {90, 140, 255, 255}, {255, 220, 60, 255},
    {255, 120, 255, 255}, {80, 230, 230, 255}, {255, 160, 60, 255}, {200, 200, 200, 255},
};
constexpr unsigned char kFrameColour[4] = {70, 70, 70, 255};
constexpr unsigned char kCurrentColour[4] = {140, 140, 140, 255};

void appendQuad(std::vector<unsigned char>& out, float x0, float y0, float x1, float y1,
                const unsigned char* colour)
{
    // Corners in the strip order of the renderer's quads: bottom left, bottom right, top left, top right.
    const sColourVertex corners[4] = {
        {x0, y0, {colour[0], colour[1], colour[2], colour[3]}},
        {x1, y0, {colour[0], colour[1], colour[2], colour[3]}},
        {x0, y1, {colour[0], colour[1], colour[2], colour[3]}},
        {x1, y1, {colour[0], colour[1], colour[2], colour[3]}},
    };
    const std::size_t at = out.size();
    out.resize(at + sizeof(corners));
    std::memcpy(&out[at], corners, sizeof(corners));
}

} // namespace

cGraphVisualizer::cGraphVisualizer()
{
    // mColours has no initialiser of its own; without this call its values would be indeterminate.
    hideNodes();
    setMaterial(kMaterial);
}

void cGraphVisualizer::registerClass()
{
    Reflect::begin();
}

void cGraphVisualizer::addFrameData(const sProfileNodeInfo* nodes, unsigned count, float frameTime)
{
    sFrame frame;
    // The cap keeps every stored node index inside mColours, which draw indexes without a check.
    // With null nodes the frame is still recorded, with its duration alone.
    count = std::min(count, static_cast<unsigned>(kProfileMaxNodes));
    if (nodes)
        frame.nodes.assign(nodes, nodes + count);
    frame.frameTime = frameTime;
    mFrames.push_back(std::move(frame));
}

void cGraphVisualizer::showNode(int node, int colour)
{
    // A node out of range is ignored. The colour is stored unchecked: draw hides negative values
    // and wraps large ones, so 9 uses palette entry 1.
    if (node >= 0 && node < kProfileMaxNodes)
        mColours[node] = colour;
}

void cGraphVisualizer::hideNodes()
{
    std::fill(std::begin(mColours), std::end(mColours), -1);
}

int cGraphVisualizer::getNodeColour(int node) const
{
    return node >= 0 && node < kProfileMaxNodes ? mColours[node] : -1;
}

void cGraphVisualizer::setCurrentFrame(unsigned frame)
{
    // Not limited to the recorded frames: past the last one, draw has no bars to show.
    mScroll = frame * kFrameWidth;
}

void cGraphVisualizer::scrollBy(float pixels)
{
    // The limit is the last frame's left edge, so that this frame can still become current: 10
    // frames allow a scroll of 72.
    const float last = mFrames.empty() ? 0.0f : static_cast<float>((mFrames.size() - 1) * kFrameWidth);
    const float scroll = std::clamp(static_cast<float>(mScroll) + pixels, 0.0f, last);
    mScroll = static_cast<unsigned>(scroll);
}

bool cGraphVisualizer::handleEvent(sGuiEvent& event)
{
    if (event.type != eGuiEventType::TouchBegin && event.type != eGuiEventType::TouchMove &&
        event.type != eGuiEventType::TouchEnd && event.type != eGuiEventType::TouchCancel)
        return false;
    const int id = event.getInt(0);
    const sGuiVec2 point = convertToNodeSpace({event.getFloat(1), event.getFloat(2)});
    const sGuiVec2 size = getContentSize();
    switch (event.type)
    {
    case eGuiEventType::TouchBegin:
        // While one touch is followed, a second finger is refused.
        if (mTouchId >= 0 || point.x < 0.0f || point.y < 0.0f || point.x > size.x || point.y > size.y)
            return false;
        mTouchId = id;
        mTouchStartX = mTouchLastX = point.x;
        mDragged = false;
        return true;
    case eGuiEventType::TouchMove:
        if (id != mTouchId)
            return false;
        // Stays set until the next touch begins, so a finger that returns to its starting point no
        // longer picks a frame.
        if (std::fabs(point.x - mTouchStartX) > kTapDistance)
            mDragged = true;
        if (mDragged)
            scrollBy(mTouchLastX - point.x); // dragging left shows later frames
        // Updated before the drag counts too, so the first scroll covers only the latest move, not
        // the whole distance since the touch began.
        mTouchLastX = point.x;
        return true;
    // Only TouchEnd and TouchCancel get here, thanks to the filter at the top. Both release the
    // touch, but a cancel never picks.
    default:
        if (id != mTouchId)
            return false;
        mTouchId = -1;
        if (event.type == eGuiEventType::TouchEnd && !mDragged && !mFrames.empty())
        {
            // With scroll 40 and a tap at x 20, 60 / 8 gives 7.5, so frame 7 is picked. The finger
            // may have left the widget, hence the limits on both sides.
            const float picked = (static_cast<float>(mScroll) + std::max(point.x, 0.0f)) / kFrameWidth;
            setCurrentFrame(
                std::min(static_cast<unsigned>(picked), static_cast<unsigned>(mFrames.size() - 1)));
        }
        return true;
    }
}

void cGraphVisualizer::draw(cGuiRenderer* renderer)
{
    const sGuiVec2 size = getContentSize();
    if (mFrames.empty() || size.x <= 0.0f || size.y <= 0.0f)
        return;
    // At a content height of 300 this is 9000, so a frame of 0.016 s stands 144 pixels high.
    const float pixelsPerSecond = size.y / kSecondsPerHeight;
    const unsigned first = mScroll / kFrameWidth;
    // Counts only bars that fit whole: a width of 100 shows 12.
    const unsigned visible = static_cast<unsigned>(size.x) / kFrameWidth;
    mVertices.clear();
    for (unsigned frame = first; frame < mFrames.size() && frame - first < visible; ++frame)
    {
        const sFrame& data = mFrames[frame];
        const float x0 = static_cast<float>((frame - first) * kFrameWidth);
        // Leaves one pixel free between neighbouring bars.
        const float x1 = x0 + kFrameWidth - 1.0f;
        const float top = std::min(size.y, data.frameTime * pixelsPerSecond);
        // Appended before the node segments so that they are drawn over it.
        appendQuad(mVertices, x0, 0.0f, x1, top, frame == first ? kCurrentColour : kFrameColour);
        float y = 0.0f;
        for (std::size_t node = 0; node < data.nodes.size() && y < size.y; ++node)
        {
            const int colour = mColours[node];
            // A hidden node takes no height, so the segments above it move down.
            if (colour < 0)
                continue;
            const float height = data.nodes[node].time * pixelsPerSecond;
            if (height <= 0.0f)
                continue;
            const float next = std::min(size.y, y + height);
            appendQuad(mVertices, x0, y, x1, next, kPalette[colour % kPaletteSize]);
            y = next;
        }
    }
    const unsigned vertices = static_cast<unsigned>(mVertices.size() / sizeof(sColourVertex));
    if (vertices == 0)
        return;
    renderer->setMaterial(_getMaterialToUse(), false);
    // White leaves the vertex colours as they are; only the widget's opacity is applied.
    renderer->setColor(1.0f, 1.0f, 1.0f, getOpacity());
    renderer->draw(eGuiPrimitive::Quads, mVertices.data(), vertices,
                   eGuiVertexFormat::Position | eGuiVertexFormat::Color);
}

} // namespace Tovk
