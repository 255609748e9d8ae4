/*
 * Swaps the current GL window for a hidden one and back, keeping the context itself, which must
 * therefore be current before construction; when no window can be made, neither constructor nor
 * destructor changes what is current.
 */
#include "Support/ScreenSurface.h"

#include "Support/GameplayWorldRig.h"

#include <SDL.h>

namespace testsupport
{

ScreenSurface::ScreenSurface()
{
    mPrevious = SDL_GL_GetCurrentWindow();
    mSurface = SDL_CreateWindow("picture", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                int(GameplayWorldRig::kWindowWidth), int(GameplayWorldRig::kWindowHeight),
                                SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (mSurface)
        SDL_GL_MakeCurrent(mSurface, SDL_GL_GetCurrentContext());
}

ScreenSurface::~ScreenSurface()
{
    if (!mSurface)
        return;
    SDL_GL_MakeCurrent(mPrevious, SDL_GL_GetCurrentContext());
    SDL_DestroyWindow(mSurface);
}

} // namespace testsupport
