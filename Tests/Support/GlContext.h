#pragma once
// A real OpenGL ES 2.0 context on a hidden window, current on the creating thread, as the Java
// surface view gives the library. Tests run with SDL_VIDEODRIVER=offscreen, so no display is needed.

#include <array>

struct SDL_Window;

namespace testsupport
{

class GlContext
{
public:
    /// The one context of the test program, created and made current on first use; null (and
    /// the test fails) when none can be made.
    static GlContext* get();

    int width() const { return mWidth; }
    int height() const { return mHeight; }
    /// Destroys the context and makes a new one on the same window, current on the calling thread,
    /// as a surface view does after its context was lost: every GL object of the old one is gone.
    bool recreate();
    /// The RGBA bytes of one pixel of the back buffer (x, y from the bottom left).
    std::array<unsigned char, 4> readPixel(int x, int y) const;

private:
    GlContext() = default;
    bool create();

    SDL_Window* mWindow = nullptr;
    void* mContext = nullptr;
    int mWidth = 64;
    int mHeight = 32;
};

} // namespace testsupport
