#pragma once
// The game's screens on the real GUI manager and renderer: a 1280 x 720 hidden surface with the test
// program's GL context, the fonts the build baked, small pictures made here for the game's images
// (whose artwork does not exist yet), and touches and keys pushed through the manager as the shell
// delivers them.

#include "../../Core/gui/render/GuiRig.h"

#include "Core/gui/manager/sGuiEvent.h"
#include "Core/gui/widgets/cDockLayout.h"
#include "Core/gui/widgets/cWidget.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace gamegui
{

constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 720;

class GameGuiRig : public guitest::GuiRig
{
protected:
    void SetUp() override
    {
        ASSERT_NE(testsupport::GlContext::get(), nullptr);
        previousWindow = SDL_GL_GetCurrentWindow();
        SDL_GLContext context = SDL_GL_GetCurrentContext();
        surface = SDL_CreateWindow("game-gui", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWindowWidth,
                                   kWindowHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        ASSERT_EQ(SDL_GL_MakeCurrent(surface, context), 0) << SDL_GetError();
        GuiRig::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        bgfx::reset(kWindowWidth, kWindowHeight);
        serveBakedFonts();
        Tovk::cWidget::setGlobalMaterial(material);
        Tovk::cWidget::setGlobalFont("fonts/font.fnt");
        manager->setWindow({float(kWindowWidth), float(kWindowHeight)}, {}, 160);
        root = new Tovk::cDockLayout();
        manager->setRootWidget(root.get());
    }

    void TearDown() override
    {
        manager->setRootWidget(nullptr);
        root = nullptr; // the tree's pictures must go while the graphics layer still runs
        Tovk::cWidget::setGlobalFont(static_cast<Tovk::cFont*>(nullptr));
        Tovk::cWidget::setGlobalMaterial(static_cast<Tovk::cGuiMaterial*>(nullptr));
        Tovk::cWidget::deleteUnreferencedWidgets();
        GuiRig::TearDown();
        if (surface)
        {
            SDL_GL_MakeCurrent(previousWindow, SDL_GL_GetCurrentContext());
            SDL_DestroyWindow(surface);
        }
    }

    void serveBakedFonts()
    {
        namespace fs = std::filesystem;
        const fs::path baked = fs::path(DT_BINARY_DIR) / "data";
        ASSERT_TRUE(fs::exists(baked / "fonts/font.fnt"));
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(baked / "fonts"))
            if (entry.is_regular_file())
                files[fs::relative(entry.path(), baked).generic_string()] =
                    guitest::readSourceFile(fs::relative(entry.path(), DT_SOURCE_DIR).generic_string());
    }

    /// A picture file of one colour with a darker border of `border` pixels, served under `name`.
    void servePicture(const std::string& name, int width, int height, std::array<uint8_t, 4> rgba,
                      int border = 0)
    {
        std::vector<uint8_t> pixels = guitest::solid(width, height, rgba);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (x < border || y < border || x >= width - border || y >= height - border)
                    for (int c = 0; c < 3; ++c)
                        pixels[(size_t(y) * size_t(width) + size_t(x)) * 4 + size_t(c)] /= 3;
        files[name] = guitest::png(pixels, width, height);
    }

    /// A shell record of a touch at a window point (y from the top, as the shell gives it).
    static Tovk::sGuiEvent touch(int type, float x, float y, int id = 0)
    {
        Tovk::sGuiEvent event;
        event.type = type;
        event.setInt(0, id);
        event.setFloat(1, x);
        event.setFloat(2, y);
        event.setInt(3, Tovk::sGuiEvent::kFingerSource);
        return event;
    }

    static Tovk::sGuiEvent key(int code)
    {
        Tovk::sGuiEvent event;
        event.type = Tovk::eGuiEventType::KeyDown;
        event.setInt(0, code);
        return event;
    }

    void push(Tovk::sGuiEvent event) { manager->pushEvent(event); }

    /// A tap that begins and ends at a window point.
    void tap(float x, float y)
    {
        push(touch(Tovk::eGuiEventType::TouchBegin, x, y));
        push(touch(Tovk::eGuiEventType::TouchEnd, x, y));
    }

    /// The window point (y from the top) of a point of a widget's space.
    static Tovk::sGuiVec2 windowPoint(Tovk::cWidget* widget, Tovk::sGuiVec2 point)
    {
        const Tovk::sGuiVec2 gui = widget->convertToWorldSpace(point);
        return {gui.x, float(kWindowHeight) - gui.y};
    }

    /// Steps the GUI in frames of `frame` seconds until `seconds` have passed.
    void run(float seconds, float frame = 0.02f)
    {
        for (float t = 0.0f; t < seconds - 1e-5f; t += frame)
            manager->update(std::min(frame, seconds - t));
    }

    /// Draws the GUI tree over black and gives the window's pixels, rows from the bottom.
    std::vector<uint8_t> drawWindow()
    {
        bgfx::setViewClear(0, BGFX_CLEAR_COLOR | BGFX_CLEAR_DEPTH, 0x000000FF, 1.0f, 0);
        bgfx::setViewRect(0, 0, 0, uint16_t(kWindowWidth), uint16_t(kWindowHeight));
        bgfx::touch(0);
        manager->draw();
        bgfx::frame();
        std::vector<uint8_t> pixels(size_t(kWindowWidth) * size_t(kWindowHeight) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWindowWidth, kWindowHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    static std::array<int, 3> at(const std::vector<uint8_t>& pixels, int x, int y)
    {
        const size_t i = (size_t(y) * size_t(kWindowWidth) + size_t(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }

    /// Kept under the build's Tests/pictures for a look.
    static void writePicture(const std::string& name, const std::vector<uint8_t>& pixels)
    {
        const std::filesystem::path folder = std::filesystem::path(DT_BINARY_DIR) / "Tests" / "pictures";
        std::filesystem::create_directories(folder);
        std::vector<uint8_t> topDown(pixels.size());
        const size_t row = size_t(kWindowWidth) * 4;
        for (int y = 0; y < kWindowHeight; ++y)
            std::copy_n(pixels.begin() + long(size_t(kWindowHeight - 1 - y) * row), row,
                        topDown.begin() + long(size_t(y) * row));
        EXPECT_TRUE(stbi_write_png((folder / (name + ".png")).string().c_str(), kWindowWidth, kWindowHeight,
                                   4, topDown.data(), int(row)));
    }

    Tovk::shared_ptr<Tovk::cWidget> root;
    SDL_Window* surface = nullptr;
    SDL_Window* previousWindow = nullptr;
};

} // namespace gamegui
