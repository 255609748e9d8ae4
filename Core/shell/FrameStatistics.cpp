/*
 * Counts frames into a window, then turns the totals into the label's text and warning colour. A
 * caller runs addFrame per frame and, once it returns true, reads the figures before restart
 * zeroes them.
 */
#include "Core/shell/FrameStatistics.h"

#include "Core/object/cClassicLocale.h"

#include <algorithm>
#include <cstdio>

namespace shell
{

bool FrameStatistics::addFrame(float delta)
{
    ++mFrameCount;
    mLargestDelta = std::max(mLargestDelta, delta);
    mAccumulated += delta;
    // Nothing resets here, so this stays true until restart.
    return mAccumulated > kWindow;
}

float FrameStatistics::getFramesPerSecond() const
{
    return mAccumulated > 0.0f ? static_cast<float>(mFrameCount) / mAccumulated : 0.0f;
}

void FrameStatistics::format(const sFigures& figures, char* text) const
{
    const float fps = getFramesPerSecond();
    // At least 1, so a window without frames divides safely.
    const int frames = std::max(mFrameCount, 1);
    // 3,072,000 triangles over 30 frames give 3072000 / 30720 = 100, shown as 100K.
    const int trianglesK = static_cast<int>(figures.triangles / static_cast<float>(frames * 1024));
    const int callsPerFrame = static_cast<int>(figures.drawCalls) / frames;
    Tovk::cClassicLocale::cScope classic;
    std::snprintf(
        text, kTextSize,
        "%.1f fps(avg %.1fms, max %.1fms) tex2d:%.1fMB call2d:%.0f tex3d:%.1fMB geom3d:%.1fMB tris3d:%dK "
        "call3d:%d",
        fps, fps > 0.0f ? 1000.0f / fps : 0.0f, getLargestMilliseconds(), figures.guiTextureMegabytes,
        figures.guiDrawCalls, figures.textureMegabytes, figures.geometryMegabytes, trianglesK, callsPerFrame);
}

void FrameStatistics::restart()
{
    mFrameCount = 0;
    mAccumulated = 0.0f;
    mLargestDelta = 0.0f;
}

FrameStatistics::sColour FrameStatistics::colourFor(float fps, float largestMilliseconds)
{
    // Red goes first, since its values also pass the yellow test.
    if (fps < kRedFps || largestMilliseconds > kRedMs)
        return {1.0f, 0.3f, 0.3f};
    if (fps < kYellowFps || largestMilliseconds > kYellowMs)
        return {1.0f, 1.0f, 0.2f};
    return {1.0f, 1.0f, 1.0f};
}

} // namespace shell
