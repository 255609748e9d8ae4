#pragma once
// The game's window with an OpenGL ES 2.0 context current on the calling thread, which is the
// thread the game's renderer runs on.

#include <SDL.h>

#include <string>

namespace launcher
{

class GlWindow
{
public:
    GlWindow() = default;
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    /// Opens the window (hidden when headless) and makes a context current; false with error filled.
    bool open(const char* title, int width, int height, bool headless, std::string& error);
    /// Destroys the context, so every GL object of the game is gone, and makes a new one current.
    bool recreateContext(std::string& error);
    void swap();

    /// The drawable's size in pixels, which is what GL draws to.
    void drawableSize(int& width, int& height) const;
    /// Window pixels (y down) to drawable pixels, which are the surface pixels of the touch events.
    void toSurface(float windowX, float windowY, float& surfaceX, float& surfaceY) const;
    uint32_t windowId() const;
    /// True when swapping waits for the display, which then paces the frames.
    bool vsync() const { return mVsync; }
    SDL_Window* window() const { return mWindow; }

private:
    bool createContext(std::string& error);

    SDL_Window* mWindow = nullptr;
    SDL_GLContext mContext = nullptr;
    bool mHeadless = false;
    bool mVsync = false;
};

} // namespace launcher
