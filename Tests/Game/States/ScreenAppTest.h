#pragma once

#include "../App/AppFixture.h"

#include "Core/engine/cGameEngine.h"
#include "Core/state/StateManager.h"

#include <SDL.h>

#include <cstring>
#include <filesystem>

namespace apptest
{

/// The game started on the built data, drawing at the screen size of the phone it is made for.
class ScreenAppTest : public AppTest
{
public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;

    static void SetUpTestSuite()
    {
        AppTest::SetUpTestSuite();
        // The test context's own surface is tiny; the game draws into a hidden window of the screen's size.
        SDL_GLContext context = SDL_GL_GetCurrentContext();
        sSurface = SDL_CreateWindow("screen", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth,
                                    kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(sSurface, nullptr) << SDL_GetError();
        ASSERT_EQ(SDL_GL_MakeCurrent(sSurface, context), 0) << SDL_GetError();
        setProperty("dusktrail.dataDir", (std::filesystem::path(DT_BINARY_DIR) / "data").string());
    }

    static inline SDL_Window* sSurface = nullptr;

    /// The engine's current state by name; null before the engine runs.
    static const char* currentState()
    {
        Tovk::cGameEngine* engine = Tovk::cGameEngine::mSingleton;
        return engine ? engine->getStateManager().getState() : nullptr;
    }

    static bool inState(const char* name)
    {
        const char* state = currentState();
        return state && std::strcmp(state, name) == 0;
    }
};

} // namespace apptest
