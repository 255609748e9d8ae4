#pragma once
// The game in a 1280x720 window, as a test or a benchmark that watches it on a virtual display sees
// it: its title, where its buttons lie and the colours that tell its screens apart.

namespace launchertest
{

constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 720;
constexpr const char* kWindowTitle = "Dusktrail Run";

constexpr int kWelcomeCloseX = 869;
constexpr int kWelcomeCloseY = 244;
constexpr int kWelcomeCloseRingY = 234; ///< Above the cross's centre: its red ring.
constexpr int kPlayX = 282;
constexpr int kPlayY = 675;
constexpr int kPlayFaceX = 230; ///< On the green face of PLAY, left of its white arrow.
constexpr int kSteerLeftX = 55; ///< On the blue face of the drive's steer-left button.
constexpr int kSteerLeftY = 600;
constexpr int kSteerRightX = 230; ///< On the blue face of the steer-right button.
constexpr int kSteerRightY = 610;

struct Rgb
{
    int r = 0;
    int g = 0;
    int b = 0;
};

inline bool isRed(const Rgb& p)
{
    return p.r > p.g + 60 && p.r > p.b + 60;
}

inline bool isGreen(const Rgb& p)
{
    return p.g > p.r + 40 && p.g > p.b + 40;
}

inline bool isBlue(const Rgb& p)
{
    return p.b > p.r + 60 && p.b > p.g + 30;
}

} // namespace launchertest
