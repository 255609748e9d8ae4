/*
 * Opens an SDL window with an OpenGL ES 2.0 context and owns both until destruction. open() must
 * succeed before the other methods are of use; it creates the window and then shares
 * createContext() with recreateContext(), so a replaced context gets the same swap interval,
 * viewport and black clear as the first. The window itself survives a context change. Failures
 * come back as false, with a text that ends in SDL's own error message.
 */
#include "GlWindow.h"

#include <GLES2/gl2.h>

namespace launcher
{
namespace
{

constexpr int kColourBits = 8;
constexpr int kDepthBits = 24;
constexpr int kStencilBits = 8;

std::string sdlError(const char* what)
{
    return std::string(what) + ": " + SDL_GetError();
}

} // namespace

// The context goes before the window it was made for. Either may be null when open() failed or was
// never called.
GlWindow::~GlWindow()
{
    if (mContext)
        SDL_GL_DeleteContext(mContext);
    if (mWindow)
        SDL_DestroyWindow(mWindow);
}

bool GlWindow::open(const char* title, int width, int height, bool headless, std::string& error)
{
    mHeadless = headless;
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, kColourBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, kColourBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, kColourBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, kColourBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, kDepthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, kStencilBits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Uint32 flags = SDL_WINDOW_OPENGL | (headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    mWindow = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!mWindow)
    {
        error = sdlError("cannot open the window");
        return false;
    }
    return createContext(error);
}

bool GlWindow::createContext(std::string& error)
{
    mContext = SDL_GL_CreateContext(mWindow);
    if (!mContext)
    {
        error = sdlError("cannot create an OpenGL ES 2.0 context");
        return false;
    }
    // On failure here the new context stays in mContext, and the destructor deletes it.
    if (SDL_GL_MakeCurrent(mWindow, mContext) != 0)
    {
        error = sdlError("cannot make the OpenGL ES context current");
        return false;
    }
    // Frames are paced by the game's animation interval; a scripted or headless run must not
    // wait for a display that is not there.
    mVsync = !mHeadless && SDL_GL_SetSwapInterval(1) == 0;
    // Reached when headless or when the driver refuses an interval of 1; swap() is then asked not
    // to wait, and vsync() reports false.
    if (!mVsync)
        SDL_GL_SetSwapInterval(0);
    // Until the game draws, show black rather than whatever the new buffers hold.
    int width = 0;
    int height = 0;
    drawableSize(width, height);
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    return true;
}

bool GlWindow::recreateContext(std::string& error)
{
    // The context is released from the thread before it is deleted. Clearing mContext afterwards
    // keeps the destructor from deleting the old handle again.
    SDL_GL_MakeCurrent(mWindow, nullptr);
    SDL_GL_DeleteContext(mContext);
    mContext = nullptr;
    return createContext(error);
}

void GlWindow::swap()
{
    SDL_GL_SwapWindow(mWindow);
}

void GlWindow::drawableSize(int& width, int& height) const
{
    SDL_GL_GetDrawableSize(mWindow, &width, &height);
}

void GlWindow::toSurface(float windowX, float windowY, float& surfaceX, float& surfaceY) const
{
    int windowWidth = 0;
    int windowHeight = 0;
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(mWindow, &windowWidth, &windowHeight);
    drawableSize(width, height);
    // Scales by the ratio of drawable to window: with a window 1280 wide and a drawable 2560 wide,
    // x = 100 becomes 200. A window side of 0 would divide by zero, so the coordinate then passes
    // unchanged.
    surfaceX =
        windowWidth > 0 ? windowX * static_cast<float>(width) / static_cast<float>(windowWidth) : windowX;
    surfaceY =
        windowHeight > 0 ? windowY * static_cast<float>(height) / static_cast<float>(windowHeight) : windowY;
}

uint32_t GlWindow::windowId() const
{
    return SDL_GetWindowID(mWindow);
}

} // namespace launcher
