#pragma once
// The GUI drawing on the test program's real GL context: the graphics layer, a GUI manager with the
// bgfx GUI renderer, the shipped default material, and files served from memory to the manager.

#include "Core/files/cFile.h"
#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/manager/cGuiResourceLoader.h"
#include "Core/gui/render/cGuiMaterialBgfx.h"
#include "Core/gui/render/cGuiRendererBgfx.h"
#include "Core/gui/render/sGuiRendererStat.h"
#include "Core/gui/resources/cImageBgfx.h"
#include "Platform/bgfx/BgfxFixture.h"
#include "Support/GlContext.h"

#include <gtest/gtest.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace guitest
{

/// Files by name, handed to the GUI manager as its loader would read them.
class MemoryLoader : public Tovk::cGuiResourceLoader
{
public:
    explicit MemoryLoader(std::map<std::string, std::string>* files) : mFiles(files) {}
    Tovk::shared_ptr<Tovk::cFile> loadResource(Tovk::eGuiResourceType::Enum, const char* name) override
    {
        ++requests[name];
        auto it = mFiles->find(name);
        if (it == mFiles->end())
            return nullptr;
        Tovk::shared_ptr<Tovk::cFile> file = new Tovk::cFile();
        file->copyData(it->second.data(), unsigned(it->second.size()));
        file->setState(Tovk::eFileState::Loaded);
        return file;
    }
    std::map<std::string, int> requests;

private:
    std::map<std::string, std::string>* mFiles;
};

/// A picture of one colour, RGBA rows from the top.
inline std::vector<uint8_t> solid(int width, int height, std::array<uint8_t, 4> rgba)
{
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    for (size_t i = 0; i < pixels.size(); i += 4)
        std::copy(rgba.begin(), rgba.end(), pixels.begin() + long(i));
    return pixels;
}

/// The pixels as a PNG file.
inline std::string png(const std::vector<uint8_t>& pixels, int width, int height)
{
    std::string bytes;
    stbi_write_png_to_func(
        [](void* context, void* data, int size)
        { static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size)); },
        &bytes, width, height, 4, pixels.data(), width * 4);
    return bytes;
}

inline std::string readSourceFile(const std::string& relative)
{
    std::ifstream in(std::string(DT_SOURCE_DIR) + "/" + relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class GuiRig : public ::testing::Test
{
protected:
    static constexpr const char* kDefaultMaterial = "Content/gui/engine/gui-bgfx/default.gmt";

    void SetUp() override
    {
        gl = testsupport::GlContext::get();
        ASSERT_NE(gl, nullptr);
        ASSERT_TRUE(bgfx::init(nullptr, bgfx::RendererType::Count, 0, 0, &cache));
        bgfx::reset(uint32_t(gl->width()), uint32_t(gl->height()));
        manager = std::make_unique<Tovk::cGuiManager>();
        renderer = new Tovk::cGuiRendererBgfx(manager->getStatistics());
        manager->setRenderer(renderer);
        loader = new MemoryLoader(&files);
        manager->setResourceLoader(loader);
        files["default.gmt"] = readSourceFile(kDefaultMaterial);
        ASSERT_FALSE(files["default.gmt"].empty());
        material = manager->loadResource<Tovk::cGuiMaterial>("default.gmt", false);
        ASSERT_NE(material, nullptr);
        ASSERT_TRUE(material->isValid());
    }

    void TearDown() override
    {
        manager.reset();
        bgfx::shutdown();
    }

    /// An image of one colour with a texture of its own, entered in the manager's table.
    Tovk::cImage* solidImage(const char* name, int width, int height, std::array<uint8_t, 4> rgba)
    {
        Tovk::cImage* image = manager->addResource<Tovk::cImage>(name);
        std::vector<uint8_t> pixels = solid(width, height, rgba);
        EXPECT_TRUE(image->load(pixels.data(), unsigned(pixels.size()), unsigned(width), unsigned(height),
                                Tovk::eImageFormat::RGBA8));
        return image;
    }

    void beginFrame()
    {
        manager->getStatistics()->drawCalls = 0;
        bgfx::setViewClear(0, BGFX_CLEAR_COLOR | BGFX_CLEAR_DEPTH, 0x000000FF, 1.0f, 0);
        bgfx::setViewRect(0, 0, 0, uint16_t(gl->width()), uint16_t(gl->height()));
        bgfx::touch(0);
        renderer->begin({0, 0, gl->width(), gl->height()}, {float(gl->width()), float(gl->height())});
    }

    /// Ends the GUI frame, runs it on the GL context and gives the draws it submitted.
    int endFrame()
    {
        renderer->end();
        bgfx::frame();
        return manager->getStatistics()->drawCalls;
    }

    /// A quad over the pixels [x0, x1) x [y0, y1) showing the whole picture.
    static Tovk::sGuiRenderQuad quad(float x0, float y0, float x1, float y1)
    {
        return {x0, y0, 0.0f, 0.0f, x1, y1, 1.0f, 1.0f};
    }

    void drawQuad(Tovk::cImage* image, Tovk::sGuiRenderQuad q, float rotation = 0.0f, float opacity = 1.0f)
    {
        renderer->draw(&q, 1, image, Tovk::sGuiColor3f{1.0f, 1.0f, 1.0f}, opacity, material, rotation);
    }

    std::array<unsigned char, 4> pixel(int x, int y) const { return gl->readPixel(x, y); }

    testsupport::GlContext* gl = nullptr;
    bgfxtest::MemoryCache cache;
    std::unique_ptr<Tovk::cGuiManager> manager;
    Tovk::cGuiRendererBgfx* renderer = nullptr; ///< Owned by the manager.
    MemoryLoader* loader = nullptr;             ///< Owned by the manager.
    std::map<std::string, std::string> files;
    Tovk::cGuiMaterial* material = nullptr;
};

/// Colour channels within 2 of the expected bytes (the half-scale colour and the blend round).
#define EXPECT_PIXEL_NEAR(actual, r, g, b)                                                                   \
    do                                                                                                       \
    {                                                                                                        \
        auto px = (actual);                                                                                  \
        EXPECT_NEAR(int(px[0]), (r), 2);                                                                     \
        EXPECT_NEAR(int(px[1]), (g), 2);                                                                     \
        EXPECT_NEAR(int(px[2]), (b), 2);                                                                     \
    } while (0)

} // namespace guitest
