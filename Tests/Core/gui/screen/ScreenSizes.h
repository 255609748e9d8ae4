#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace screentest
{

/// A window of the given size and cutout, and where the 1500 x 1000 design lands in it.
struct sScreenSize
{
    const char* name;
    int width;
    int height;
    float cutoutLeft; ///< Of the window's width, as the activity reports it.
    float scale;      ///< min(safe width / 1500, safe height / 1000)
    float x0;         ///< The design's left edge, centred in the safe area.
    float y0;         ///< Its bottom edge.
};

// 1280 x 720: 720 / 1000 rules, 1080 wide, (1280 - 1080) / 2 either side.
// 2400 x 1080 with 5 % cut at the left (120 pixels): 1080 / 1000 rules, 1620 wide,
// 120 + (2280 - 1620) / 2 from the left.
// 1024 x 768: 1024 / 1500 rules, 682.67 high, (768 - 682.67) / 2 below.
constexpr sScreenSize kScreenSizes[] = {
    {"1280x720", 1280, 720, 0.0f, 0.72f, 100.0f, 0.0f},
    {"2400x1080-cutout", 2400, 1080, 0.05f, 1.08f, 450.0f, 0.0f},
    {"1024x768", 1024, 768, 0.0f, 1024.0f / 1500.0f, 0.0f, (768.0f - 1000.0f * 1024.0f / 1500.0f) / 2.0f},
};

/// The case's name after its window, in the characters a test name may hold.
inline std::string screenSizeName(const ::testing::TestParamInfo<sScreenSize>& info)
{
    std::string name = info.param.name;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

} // namespace screentest
