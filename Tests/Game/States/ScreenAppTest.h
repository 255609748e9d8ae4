#pragma once

#include "../App/AppFixture.h"

#include "Core/engine/ShareScreenshot.h"
#include "Core/engine/cGameEngine.h"
#include "Core/state/StateManager.h"
#include "Support/ScreenPixels.h"

#include <SDL.h>
#include <stb/stb_image_write.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <utility>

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

    /// The back buffer through the share screenshot, in RGBA order, kept as <build>/Tests/pictures/fileName.
    static void takePicture(const char* fileName, testsupport::ScreenPixels& pixels)
    {
        Tovk::takeShareScreenshot(Tovk::tShareScreenshotDelegate(&pixels, &testsupport::ScreenPixels::take));
        ASSERT_TRUE(drawFramesUntil([&] { return !pixels.rgba.empty(); }));
        ASSERT_EQ(pixels.width, unsigned(kWidth));
        ASSERT_EQ(pixels.height, unsigned(kHeight));
        // The share screenshot passes on the graphics layer's BGRA order; the picture file wants RGBA.
        for (std::size_t i = 0; i + 3 < pixels.rgba.size(); i += 4)
            std::swap(pixels.rgba[i], pixels.rgba[i + 2]);
        const std::filesystem::path dir = std::filesystem::path(DT_BINARY_DIR) / "Tests" / "pictures";
        std::filesystem::create_directories(dir);
        stbi_write_png((dir / fileName).string().c_str(), kWidth, kHeight, 4, pixels.rgba.data(), kWidth * 4);
    }

    /// How many of every 997th pixel differ in colour from the first: few for a flat picture.
    static int differingSamples(const testsupport::ScreenPixels& pixels)
    {
        int differing = 0;
        for (std::size_t i = 0; i + 4 <= pixels.rgba.size(); i += 4 * 997)
            if (std::memcmp(&pixels.rgba[i], &pixels.rgba[0], 3) != 0)
                ++differing;
        return differing;
    }
};

} // namespace apptest
