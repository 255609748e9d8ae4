#pragma once
// Contact sheets of the built data, for a person to look over: every picture or model in a cell of
// its own, numbered and named in the game's font, with a legend beside the sheet. The renderer and
// the GUI manager both run over the test program's GL context; files come from the build's data
// folder the way the game finds them, the archive first and then the loose files.

#include "../../r3d-bgfx/renderer/RendererFixture.h"

#include "Core/engine/cLogger.h"
#include "Core/files/cFile.h"
#include "Core/files/cPackage.h"
#include "Core/gui/fonts/cBMFont.h"
#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/manager/cGuiResourceLoader.h"
#include "Core/gui/render/cGuiRendererBgfx.h"
#include "Core/gui/resources/cImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace contactsheet
{

namespace fs = std::filesystem;

inline const fs::path kData = fs::path(DT_BINARY_DIR) / "data";
/// Every built file under its data name, so the sheets can list what the build made.
inline const fs::path kBuilt = fs::path(DT_BINARY_DIR) / "content";

/// The sheets' folder beside the build's other pictures; its path is printed for whoever looks.
inline fs::path sheetFolder()
{
    const fs::path folder = fs::path(DT_BINARY_DIR) / "Tests" / "pictures" / "contact-sheets";
    fs::create_directories(folder);
    return folder;
}

/// The build's data as the file manager serves it: a name from data.tpk when the archive lists it,
/// else the loose file of that name in the data folder.
class BuiltData : public Tovk::cGuiResourceLoader
{
public:
    BuiltData() : mArchive((kData / "data.tpk").c_str(), Tovk::ePackageMode::HeaderInMemory) {}

    bool archiveOpened() const { return mArchive.isOpened(); }

    /// The bytes of a data name; empty when neither the archive nor the folder has it.
    std::string read(const std::string& name)
    {
        Tovk::shared_ptr<Tovk::cFile> file = open(name);
        return file ? std::string(reinterpret_cast<const char*>(file->getData()), file->getSize())
                    : std::string();
    }

    Tovk::shared_ptr<Tovk::cFile> loadResource(Tovk::eGuiResourceType::Enum, const char* name) override
    {
        return open(name);
    }

private:
    Tovk::shared_ptr<Tovk::cFile> open(const std::string& name)
    {
        Tovk::shared_ptr<Tovk::cFile> file(new Tovk::cFile());
        if (mArchive.isOpened() && mArchive.loadFile(file.get(), name.c_str()))
            return file;
        std::ifstream in(kData / name, std::ios::binary);
        if (!in)
            return nullptr;
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        file->copyData(bytes.data(), unsigned(bytes.size()));
        file->setState(Tovk::eFileState::Loaded);
        return file;
    }

    Tovk::cLogger mLogger; ///< The archive reports its faults through the engine's log.
    Tovk::cPackage mArchive;
};

/// RGBA pixels, top row first.
struct Pixels
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    Pixels() = default;
    Pixels(int w, int h) : width(w), height(h), rgba(size_t(w) * size_t(h) * 4, 0) {}

    uint8_t* at(int x, int y) { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
    const uint8_t* at(int x, int y) const { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }

    /// The renderer's read-back, whose rows start at the bottom.
    static Pixels fromBottomUp(const rendertest::Picture& picture)
    {
        Pixels out(picture.width, picture.height);
        const size_t row = size_t(picture.width) * 4;
        for (int y = 0; y < picture.height; ++y)
            std::copy_n(picture.rgba.begin() + long(size_t(picture.height - 1 - y) * row), row,
                        out.rgba.begin() + long(size_t(y) * row));
        return out;
    }
};

/// A sheet of equal cells, a picture area over a label strip in each, filled left to right and then
/// downwards.
class Sheet
{
public:
    static constexpr int kLabelHeight = 30;
    static constexpr int kGap = 4;

    Sheet(int count, int columns, int pictureWidth, int pictureHeight, int maxScale)
        : mColumns(columns), mPictureWidth(pictureWidth), mPictureHeight(pictureHeight), mMaxScale(maxScale),
          mPixels(columns * (pictureWidth + kGap) + kGap,
                  ((count + columns - 1) / columns) * (pictureHeight + kLabelHeight + kGap) + kGap)
    {
        for (size_t i = 0; i < mPixels.rgba.size(); i += 4)
            std::copy_n(kFrame, 4, mPixels.rgba.begin() + long(i));
    }

    /// The picture in the cell, shrunk to fit and enlarged by whole steps up to the sheet's limit,
    /// over a checkerboard so that its transparent parts show.
    void picture(int cell, const Pixels& picture, bool checker)
    {
        const int left = cellLeft(cell), top = cellTop(cell);
        for (int y = 0; y < mPictureHeight; ++y)
            for (int x = 0; x < mPictureWidth; ++x)
            {
                const bool dark = checker && ((x / 12 + y / 12) % 2 == 1);
                std::copy_n(dark ? kCheckerDark : kCheckerLight, 4, mPixels.at(left + x, top + y));
            }
        blend(picture, left, top, mPictureWidth, mPictureHeight, mMaxScale);
    }

    /// The label in the cell's strip, at the font's size, or smaller when it is too long.
    void label(int cell, const Pixels& text)
    {
        const int left = cellLeft(cell), top = cellTop(cell) + mPictureHeight;
        for (int y = 0; y < kLabelHeight; ++y)
            for (int x = 0; x < mPictureWidth; ++x)
                std::copy_n(kStrip, 4, mPixels.at(left + x, top + y));
        blend(text, left + 2, top + 1, mPictureWidth - 4, kLabelHeight - 2, 1);
    }

    bool writePng(const fs::path& path) const
    {
        return stbi_write_png(path.c_str(), mPixels.width, mPixels.height, 4, mPixels.rgba.data(),
                              mPixels.width * 4) != 0;
    }

private:
    static constexpr uint8_t kFrame[4] = {24, 20, 26, 255};
    static constexpr uint8_t kStrip[4] = {40, 32, 40, 255};
    static constexpr uint8_t kCheckerLight[4] = {92, 84, 96, 255};
    static constexpr uint8_t kCheckerDark[4] = {70, 62, 76, 255};

    int cellLeft(int cell) const { return kGap + (cell % mColumns) * (mPictureWidth + kGap); }
    int cellTop(int cell) const { return kGap + (cell / mColumns) * (mPictureHeight + kLabelHeight + kGap); }

    /// Lays the source over the box, centred: each target pixel the coverage-weighted mean of the
    /// source pixels under it (alpha-weighted, so transparent pixels lend no colour), then mixed over
    /// what lies beneath by its alpha.
    void blend(const Pixels& source, int left, int top, int boxWidth, int boxHeight, int maxScale)
    {
        if (source.width <= 0 || source.height <= 0)
            return;
        float scale =
            std::min(float(boxWidth) / float(source.width), float(boxHeight) / float(source.height));
        if (scale >= 1.0f)
            scale = float(std::min(int(scale), maxScale));
        const int width = std::max(1, int(float(source.width) * scale));
        const int height = std::max(1, int(float(source.height) * scale));
        const int x0 = left + (boxWidth - width) / 2, y0 = top + (boxHeight - height) / 2;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const int sx0 = int(float(x) / scale), sy0 = int(float(y) / scale);
                const int sx1 = std::max(sx0 + 1, std::min(source.width, int(float(x + 1) / scale)));
                const int sy1 = std::max(sy0 + 1, std::min(source.height, int(float(y + 1) / scale)));
                float sum[4] = {0, 0, 0, 0};
                for (int sy = sy0; sy < sy1; ++sy)
                    for (int sx = sx0; sx < sx1; ++sx)
                    {
                        const uint8_t* p = source.at(sx, sy);
                        for (int c = 0; c < 3; ++c)
                            sum[c] += float(p[c]) * float(p[3]);
                        sum[3] += float(p[3]);
                    }
                const float samples = float((sx1 - sx0) * (sy1 - sy0));
                if (sum[3] <= 0.0f)
                    continue;
                const float alpha = sum[3] / samples / 255.0f;
                uint8_t* d = mPixels.at(x0 + x, y0 + y);
                for (int c = 0; c < 3; ++c)
                    d[c] = uint8_t(
                        std::clamp(float(d[c]) * (1.0f - alpha) + sum[c] / sum[3] * alpha, 0.0f, 255.0f));
            }
    }

    int mColumns;
    int mPictureWidth;
    int mPictureHeight;
    int mMaxScale;
    Pixels mPixels;
};

/// The GUI manager over the built data, drawing through the graphics layer the renderer set up.
class Gui
{
public:
    Gui()
    {
        mManager = std::make_unique<Tovk::cGuiManager>();
        mManager->setRenderer(new Tovk::cGuiRendererBgfx(mManager->getStatistics()));
        mManager->setResourceLoader(mData = new BuiltData());
    }
    ~Gui() { mManager.reset(); }

    BuiltData& data() { return *mData; }
    Tovk::cGuiManager& manager() { return *mManager; }

    /// A picture of the data through the GUI's image loader, with its decoded pixels kept.
    Tovk::cImage* image(const std::string& name)
    {
        Tovk::cImage* image = mManager->addResource<Tovk::cImage>(name.c_str());
        if (!image)
            return nullptr;
        image->setBuffered(true);
        mManager->loadResource(image);
        return image;
    }

    static Pixels pixelsOf(Tovk::cImage& image)
    {
        Pixels out(image.getWidth(), image.getHeight());
        if (const auto* buffer = static_cast<const uint8_t*>(image.getBuffer()))
            out.rgba.assign(buffer, buffer + out.rgba.size());
        return out;
    }

    /// The text set in the game's small font: the glyphs copied from its page, each where its
    /// offsets put it on one line.
    Pixels text(const std::string& text)
    {
        if (!mFont)
            mFont = mManager->loadResource<Tovk::cBMFont>(kLabelFont, false);
        if (!mFont || !mFont->isLoaded() || !mFont->getImage() || !mFont->getImage()->getBuffer())
            return Pixels();
        Tovk::cImage& page = *mFont->getImage();
        const auto* pixels = static_cast<const uint8_t*>(page.getBuffer());
        const int height = mFont->getHeight();
        Pixels out(std::max(1, mFont->getWidth(text.c_str(), unsigned(text.size()))), height);
        int pen = 0;
        for (size_t i = 0; i < text.size(); ++i)
        {
            const auto code = static_cast<unsigned char>(text[i]);
            const Tovk::cBMFont::sGlyph* glyph = mFont->findGlyph(code);
            if (!glyph)
            {
                pen += mFont->getBase();
                continue;
            }
            const int bottom = height - glyph->yOffset;
            for (int y = 0; y < glyph->height; ++y)
                for (int x = 0; x < glyph->width; ++x)
                {
                    const int tx = pen + glyph->xOffset + x, ty = bottom - glyph->height + y;
                    if (tx < 0 || ty < 0 || tx >= out.width || ty >= out.height)
                        continue;
                    const uint8_t* p =
                        pixels + (size_t(glyph->y + y) * size_t(page.getWidth()) + size_t(glyph->x + x)) * 4;
                    uint8_t* d = out.at(tx, ty);
                    if (p[3] > d[3])
                        std::copy_n(p, 4, d);
                }
            pen += glyph->xAdvance;
            if (i + 1 < text.size())
                pen += mFont->getKerning(code, static_cast<unsigned char>(text[i + 1]));
        }
        return out;
    }

private:
    static constexpr const char* kLabelFont = "fonts/font_small.fnt";

    std::unique_ptr<Tovk::cGuiManager> mManager;
    BuiltData* mData = nullptr; ///< Owned by the manager.
    Tovk::cBMFont* mFont = nullptr;
};

/// The legend beside a sheet: one line per cell, "number  name  what else".
class Legend
{
public:
    void add(int number, const std::string& name, const std::string& note)
    {
        mText += std::to_string(number) + "  " + name + (note.empty() ? "" : "  " + note) + "\n";
    }
    bool write(const fs::path& path) const
    {
        std::ofstream out(path, std::ios::trunc);
        out << mText;
        return bool(out.flush());
    }

private:
    std::string mText;
};

/// Data names of the files under a folder of the data with one of the extensions, sorted.
inline std::vector<std::string> namesUnder(const fs::path& root, const std::string& folder,
                                           const std::vector<std::string>& extensions)
{
    std::vector<std::string> names;
    if (!fs::exists(root / folder))
        return names;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder))
        if (entry.is_regular_file() && std::find(extensions.begin(), extensions.end(),
                                                 entry.path().extension().string()) != extensions.end())
            names.push_back(fs::relative(entry.path(), root).generic_string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace contactsheet
