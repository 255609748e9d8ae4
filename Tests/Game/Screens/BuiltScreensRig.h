#pragma once
// The base scene's screens with the game's own built pictures (the build's content folder), so that
// buttons have their real sizes and a picture of a screen shows what the player sees; and pictures of
// the GUI at any window size and cutout, kept under the build's Tests/pictures.

#include "ScreensRig.h"

#include "Core/gui/geometry/sGuiVec4.h"
#include "Core/gui/render/cGuiRendererBgfx.h"
#include "Core/gui/widgets/cButton.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace screenstest
{

/// The window sizes every screen is looked at in: 1280 x 720, 2400 x 1080 with a cutout of 120
/// pixels on the left, and 1024 x 768.
struct sPictureSize
{
    const char* name;
    int width;
    int height;
    float cutoutLeft; ///< Pixels.
};

constexpr sPictureSize kPictureSizes[] = {
    {"1280x720", 1280, 720, 0.0f},
    {"2400x1080-cutout", 2400, 1080, 120.0f},
    {"1024x768", 1024, 768, 0.0f},
};

class BuiltScreensRig : public ScreensRig
{
protected:
    void SetUp() override
    {
        ScreensRig::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        namespace fs = std::filesystem;
        const fs::path built = fs::path(DT_BINARY_DIR) / "content";
        ASSERT_TRUE(fs::exists(built / "images"));
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(built / "images"))
            if (entry.is_regular_file())
            {
                std::ifstream in(entry.path(), std::ios::binary);
                files[fs::relative(entry.path(), built).generic_string()] =
                    std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            }
    }

    /// Presses a button as a finger does: down and up on its centre.
    void tapOn(Tovk::cWidget* widget)
    {
        ASSERT_NE(widget, nullptr);
        const Tovk::sGuiVec2 size = widget->getContentSize();
        const Tovk::sGuiVec2 at = windowPoint(widget, {size.x / 2.0f, size.y / 2.0f});
        tap(at.x, at.y);
        run(0.04f);
    }

    void pressKey(int code)
    {
        push(key(code));
        run(0.04f);
    }

    void pressControllerButton(int button)
    {
        Tovk::sGuiEvent event;
        event.type = Tovk::eGuiEventType::ControllerButtonDown;
        event.setInt(0, 0);
        event.setInt(1, button);
        push(event);
        event.type = Tovk::eGuiEventType::ControllerButtonUp;
        push(event);
        run(0.04f);
    }

    /// The GUI drawn in a window of the size, kept as Tests/pictures/<folder>/<name>-<size>.png. The
    /// window is the test's usual one again afterwards.
    void keepPictures(const std::string& folder, const std::string& name, float settle = 0.6f)
    {
        for (const sPictureSize& size : kPictureSizes)
        {
            manager->setWindow({float(size.width), float(size.height)}, {size.cutoutLeft, 0.0f, 0.0f, 0.0f},
                               160);
            run(settle);
            const std::vector<uint8_t> pixels = drawInto(size.width, size.height);
            writePictureFile(folder, name + "-" + size.name, pixels, size.width, size.height);
        }
        manager->setWindow({float(gamegui::kWindowWidth), float(gamegui::kWindowHeight)}, {}, 160);
        run(0.04f);
    }

    /// As keepPictures, with the screens made anew by `build` in each window, as the game makes a
    /// screen for the window it shows in.
    void keepPicturesOf(const std::string& folder, const std::string& name,
                        const std::function<void()>& build, float settle = 0.6f)
    {
        for (const sPictureSize& size : kPictureSizes)
        {
            manager->setWindow({float(size.width), float(size.height)}, {size.cutoutLeft, 0.0f, 0.0f, 0.0f},
                               160);
            run(0.04f);
            root->removeAllChildren();
            Tovk::cWidget::deleteUnreferencedWidgets();
            build();
            run(settle);
            const std::vector<uint8_t> pixels = drawInto(size.width, size.height);
            writePictureFile(folder, name + "-" + size.name, pixels, size.width, size.height);
        }
        root->removeAllChildren();
        Tovk::cWidget::deleteUnreferencedWidgets();
        manager->setWindow({float(gamegui::kWindowWidth), float(gamegui::kWindowHeight)}, {}, 160);
        run(0.04f);
    }

    /// One GUI frame into a target of the size; rows from the bottom.
    std::vector<uint8_t> drawInto(int width, int height)
    {
        bgfx::FrameBufferHandle target =
            bgfx::createFrameBuffer(uint16_t(width), uint16_t(height), bgfx::TextureFormat::RGBA8);
        bgfx::setViewFrameBuffer(0, target);
        bgfx::setViewFrameBuffer(Tovk::cGuiRendererBgfx::kGuiView, target);
        bgfx::setViewClear(0, BGFX_CLEAR_COLOR | BGFX_CLEAR_DEPTH, 0x202020FF, 1.0f, 0);
        bgfx::setViewRect(0, 0, 0, uint16_t(width), uint16_t(height));
        bgfx::touch(0);
        manager->draw();
        bgfx::frame();
        std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4, 0);
        const uint32_t readyAt = bgfx::readTexture(bgfx::getTexture(target), pixels.data());
        while (bgfx::frame() < readyAt)
        {
        }
        bgfx::setViewFrameBuffer(0, bgfx::FrameBufferHandle{bgfx::kInvalidHandle});
        bgfx::setViewFrameBuffer(Tovk::cGuiRendererBgfx::kGuiView,
                                 bgfx::FrameBufferHandle{bgfx::kInvalidHandle});
        bgfx::destroyFrameBuffer(target);
        return pixels;
    }

    static void writePictureFile(const std::string& folder, const std::string& name,
                                 const std::vector<uint8_t>& pixels, int width, int height)
    {
        const std::filesystem::path dir =
            std::filesystem::path(DT_BINARY_DIR) / "Tests" / "pictures" / folder;
        std::filesystem::create_directories(dir);
        std::vector<uint8_t> topDown(pixels.size());
        const size_t row = size_t(width) * 4;
        for (int y = 0; y < height; ++y)
            std::copy_n(pixels.begin() + long(size_t(height - 1 - y) * row), row,
                        topDown.begin() + long(size_t(y) * row));
        for (size_t i = 3; i < topDown.size(); i += 4)
            topDown[i] = 255;
        EXPECT_TRUE(stbi_write_png((dir / (name + ".png")).string().c_str(), width, height, 4, topDown.data(),
                                   int(row)));
    }
};

} // namespace screenstest
