// The scissor stack: nested rectangles in window pixels, y up from the bottom of the viewport.
#include "Core/engine/cLogger.h"
#include "Core/gui/render/cGuiRendererBgfx.h"

#include <algorithm>

namespace Tovk
{

namespace
{
// Named in each message logged from here.
constexpr const char* kLogCategory = "Gui";
}

void cGuiRendererBgfx::pushScissor(const sGuiRectanglei* rect)
{
    // The depth also counts pushes refused for lack of room, so the popScissor belonging to one of
    // them takes no stored rectangle away.
    int depth = mScissorDepth++;
    if (depth >= int(kMaxScissors))
    {
        cLogger::logInternal(eLogSeverity::CodeError, kLogCategory,
                             "Too many scissor rects. Missing popScissor?");
        return;
    }
    mScissorStack[depth] = rect ? *rect : sGuiRectanglei{};
    applyScissorStack();
}

void cGuiRendererBgfx::popScissor()
{
    if (mScissorDepth == 0)
    {
        cLogger::logInternal(eLogSeverity::CodeError, kLogCategory, "Too many popScissor");
        return;
    }
    int oldDepth = mScissorDepth--;
    // Still above the limit after this pop, so the stored rectangles and the applied scissor have
    // not changed.
    if (oldDepth > int(kMaxScissors) + 1)
        return;
    if (mScissorDepth == 0)
        removeScissor();
    else
        applyScissorStack();
}

void cGuiRendererBgfx::applyScissorStack()
{
    // An intersection cannot be undone, so the stack is intersected again from the bottom. Both
    // callers come here with a depth of at least 1.
    int depth = std::min(mScissorDepth, int(kMaxScissors));
    sGuiRectanglei rect = mScissorStack[0];
    for (int i = 1; i < depth; ++i)
        rect = Intersect(rect, mScissorStack[i]);
    applyScissor(rect);
}

void cGuiRendererBgfx::applyScissor(const sGuiRectanglei& rect)
{
    // Quads batched so far belong to the old scissor and have to go out before it changes.
    batchFlush();
    const int width = mViewport.width;
    const int height = mViewport.height;
    int left = std::clamp(rect.x, 0, width);
    int right = std::clamp(rect.x + rect.width, 0, width);
    // bgfx counts rows down from the top, so y is flipped: in a viewport 600 high, y 100 and
    // height 50 give top 450 and bottom 500.
    int top = std::clamp(height - (rect.y + rect.height), 0, height);
    int bottom = std::clamp(height - rect.y, 0, height);
    if (right <= left || bottom <= top)
    {
        mScissorEmpty = true;
        return;
    }
    mScissorEmpty = false;
    mScissor =
        bgfx::setScissor(uint16_t(left), uint16_t(top), uint16_t(right - left), uint16_t(bottom - top));
}

void cGuiRendererBgfx::removeScissor()
{
    batchFlush();
    mScissorEmpty = false;
    mScissor = kNone;
}

} // namespace Tovk
