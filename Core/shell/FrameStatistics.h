#pragma once

#include <cstddef>

namespace shell
{

/// The figures of the statistics label: frames and their times over a window of about half a
/// second, the text the label shows for them and its warning colour.
class FrameStatistics
{
public:
    static constexpr float kWindow = 0.5f;     ///< Seconds of frames per report.
    static constexpr float kRedFps = 28.0f;    ///< Below this rate the label turns red...
    static constexpr float kRedMs = 40.0f;     ///< ...or when a frame took longer than this.
    static constexpr float kYellowFps = 58.0f; ///< Below this rate it turns yellow...
    static constexpr float kYellowMs = 20.0f;  ///< ...or when a frame took longer than this.
    static constexpr size_t kTextSize = 256;

    struct sColour
    {
        float r = 1.0f;
        float g = 1.0f;
        float b = 1.0f;
    };

    /// What the GUI and the renderer report for the window (read with reset, so summed over it).
    struct sFigures
    {
        float guiTextureMegabytes = 0.0f; ///< GUI statistic 0.
        float guiDrawCalls = 0.0f;        ///< GUI statistic 1.
        float textureMegabytes = 0.0f;    ///< Renderer statistic 109.
        float geometryMegabytes = 0.0f;   ///< Renderer statistic 110.
        float triangles = 0.0f;           ///< Renderer statistic 100.
        float drawCalls = 0.0f;           ///< Renderer statistic 101.
    };

    /// Counts one frame; true when the window is full and a report is due.
    bool addFrame(float delta);
    float getFramesPerSecond() const;
    float getLargestMilliseconds() const { return mLargestDelta * 1000.0f; }
    int getFrameCount() const { return mFrameCount; }
    /// Writes the label's text for the window into text (kTextSize bytes), with the "C" locale's numbers.
    void format(const sFigures& figures, char* text) const;
    /// Starts the next window.
    void restart();

    static sColour colourFor(float fps, float largestMilliseconds);

private:
    int mFrameCount = 0;
    float mAccumulated = 0.0f;  ///< Seconds.
    float mLargestDelta = 0.0f; ///< Seconds.
};

} // namespace shell
