#pragma once

struct SDL_Window;

namespace testsupport
{

/// A hidden window of the gameplay rig's size, made current for the test program's context while it
/// lives, so that the back buffer holds the whole screen; the window before it is current again after.
class ScreenSurface
{
public:
    ScreenSurface();
    ~ScreenSurface();
    ScreenSurface(const ScreenSurface&) = delete;
    ScreenSurface& operator=(const ScreenSurface&) = delete;

    bool valid() const { return mSurface != nullptr; }

private:
    SDL_Window* mPrevious = nullptr;
    SDL_Window* mSurface = nullptr;
};

} // namespace testsupport
