/*
 * Makes a hidden SDL window with an OpenGL ES 2.0 context on the first request and returns the
 * same object from then on. A failed first attempt is kept too: nothing is retried, and each later
 * request adds a test failure and returns null. Recreating replaces only the context inside that
 * object, so pointers to it stay valid.
 */
#include "Support/GlContext.h"

#include <GLES2/gl2.h>
#include <SDL.h>
#include <gtest/gtest.h>

namespace testsupport
{

GlContext* GlContext::get()
{
    static GlContext* sContext = []
    {
        auto* context = new GlContext();
        if (!context->create())
        {
            delete context;
            return static_cast<GlContext*>(nullptr);
        }
        return context;
    }();
    if (!sContext)
        ADD_FAILURE() << "no OpenGL ES 2.0 context: " << SDL_GetError();
    return sContext;
}

bool GlContext::create()
{
    // SDL's own signal handlers would change the VM's, which -Xcheck:jni reports.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return false;
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    mWindow = SDL_CreateWindow("test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, mWidth, mHeight,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!mWindow)
        return false;
    mContext = SDL_GL_CreateContext(mWindow);
    if (!mContext)
        return false;
    return SDL_GL_MakeCurrent(mWindow, mContext) == 0;
}

bool GlContext::recreate()
{
    SDL_GL_MakeCurrent(mWindow, nullptr);
    SDL_GL_DeleteContext(mContext);
    mContext = SDL_GL_CreateContext(mWindow);
    if (!mContext)
        return false;
    return SDL_GL_MakeCurrent(mWindow, mContext) == 0;
}

std::array<unsigned char, 4> GlContext::readPixel(int x, int y) const
{
    std::array<unsigned char, 4> pixel{};
    // One RGBA pixel is 4 bytes, which fills the array exactly.
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    return pixel;
}

} // namespace testsupport
