/*
 * Turns a JSON list of pictures and fonts into one RGBA8 texture and points a sub-image per
 * picture at it. load passes one vector of sImage through fixed steps: listImages fills in names,
 * readSizes files and header sizes, pack positions, fill the pixels, and registerImages publishes
 * the result. A dropped picture stays in the vector with an empty name, which the later steps
 * skip, so indices do not shift and a font's extra page stays next to its page. unload takes the
 * sub-images back before it lets go of the texture.
 */
#include "Core/gui/resources/cImageAtlas.h"

#include "Core/engine/cLogger.h"
#include "Core/files/cFileManager.h"
#include "Core/files/json_doc.h"
#include "Core/files/json_node.h"
#include "Core/gui/render/cGuiRenderer.h"
#include "Core/gui/resources/GuiResourceTable.h"
#include "Platform/bgfx/bgfx.h"

#include <pugixml.hpp>

#define STBRP_STATIC
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>

#include "Platform/image/ImageGuard.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <vector>

namespace Tovk
{

namespace
{
constexpr const char* kLogCategory = "Gui";
// stb_rect_pack works with exact widths while it has at least one node per atlas column. In a
// wider atlas it rounds them up: 4096 columns on 2048 nodes give multiples of 2.
constexpr int kPackNodes = 2048;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;
/// The largest side when no graphics device says otherwise; the image reader's own limit.
constexpr int kFallbackMaxSize = 4096;

int maxTextureSize()
{
    const bgfx::Caps* caps = bgfx::getCaps();
    return caps ? int(caps->maxTextureSize) : kFallbackMaxSize;
}

// Page names in a font file are relative to that file: "fonts/font.fnt" and "page.png" give
// "fonts/page.png".
std::string relativeTo(const std::string& base, const char* file)
{
    std::string folder;
    cFileManager::splitPath(base, &folder, nullptr, nullptr);
    return folder.empty() ? std::string(file) : folder + "/" + file;
}

/// The file's bytes when the image decoder may be given them (the guard refuses files whose fields
/// would make it write past its buffers), else null.
const stbi_uc* admittedBytes(const sImage& image)
{
    // stb_image takes the length as an int, so a file that does not fit one is refused before the
    // casts below and in the callers.
    if (!image.file || !image.file->getData() || image.file->getSize() == 0 ||
        image.file->getSize() > unsigned(INT_MAX))
        return nullptr;
    const stbi_uc* bytes = static_cast<const stbi_uc*>(image.file->getData());
    return platform::ImageGuard::admits(bytes, image.file->getSize()) ? bytes : nullptr;
}

/// One picture decoded into RGBA8, rows from the top.
class cPicture
{
public:
    /// Decodes the picture's file; valid only when it decodes to the size its header gave.
    explicit cPicture(const sImage& image)
    {
        int width = 0;
        int height = 0;
        int channels = 0;
        if (const stbi_uc* bytes = admittedBytes(image))
            mPixels.reset(
                stbi_load_from_memory(bytes, int(image.file->getSize()), &width, &height, &channels, 4));
        // pack reserved the place by the header's size and fill copies by it, so pixels of any
        // other size would be read and written at wrong addresses.
        if (mPixels && (width != image.width || height != image.height))
            mPixels.reset();
        mWidth = width;
    }
    bool valid() const { return mPixels != nullptr; }
    const unsigned char* row(int y) const { return mPixels.get() + size_t(y) * size_t(mWidth) * 4; }
    uint32_t at(int x, int y) const
    {
        uint32_t value;
        // Copying keeps the four bytes in memory order, so cAtlasPixels::set writes the same pixel
        // back whatever the byte order, and the address needs no alignment.
        std::memcpy(&value, row(y) + size_t(x) * 4, 4);
        return value;
    }

private:
    struct sFree
    {
        void operator()(stbi_uc* pixels) const { stbi_image_free(pixels); }
    };
    std::unique_ptr<stbi_uc, sFree> mPixels;
    int mWidth = 0;
};

/// The RGBA8 buffer being filled, rows from the top.
class cAtlasPixels
{
public:
    cAtlasPixels(unsigned char* pixels, int width) : mPixels(pixels), mWidth(width) {}
    void set(int x, int y, uint32_t value) { std::memcpy(address(x, y), &value, 4); }
    void copyRow(int x, int y, const unsigned char* source, int pixels)
    {
        std::memcpy(address(x, y), source, size_t(pixels) * 4);
    }

private:
    unsigned char* address(int x, int y) { return mPixels + (size_t(y) * size_t(mWidth) + size_t(x)) * 4; }
    unsigned char* mPixels;
    int mWidth;
};
} // namespace

cImageAtlas::cImageAtlas(const char* name) : cGuiResource(name, eGuiResourceType::ImageAtlas) {}

cImageAtlas::~cImageAtlas()
{
    // Does nothing when the owner has already unloaded the atlas, since unload returns early then.
    unload();
}

bool cImageAtlas::load(void* data, unsigned size)
{
    std::vector<sImage> images;
    int width = kDefaultSize;
    int height = kDefaultSize;
    listImages(data, size, images, width, height);
    // Covers a failed parse as well as an empty list. If readSizes drops every picture later, the
    // atlas is still built and holds just the white square.
    if (images.empty())
        return false;
    // The atlas is built in memory before it becomes a texture: a size no texture can have would
    // only ask for a buffer that is never used (or for none at all).
    if (width < 1 || height < 1 || width > maxTextureSize() || height > maxTextureSize())
    {
        cLogger::logInternal(eLogSeverity::AssetError, kLogCategory, "Unsupported texture size: %s",
                             getName());
        return false;
    }
    readSizes(images, width, height);
    int whiteX = 0;
    int whiteY = 0;
    if (!pack(images, width, height, whiteX, whiteY))
    {
        // Pictures left without a place would be drawn from whatever lies there: the atlas fails.
        cLogger::logInternal(eLogSeverity::AssetError, kLogCategory, "atlas packing failed: '%s'", getName());
        return false;
    }
    // Starts as zeros, so gaps between pictures are fully transparent.
    std::vector<unsigned char> pixels(size_t(width) * size_t(height) * 4, 0);
    fill(images, pixels.data(), width, height, whiteX, whiteY);

    cGuiRenderer* renderer = GuiResourceTable::renderer();
    mTexture = renderer ? renderer->createImage(kTextureName) : nullptr;
    if (!mTexture || !mTexture->load(pixels.data(), unsigned(pixels.size()), unsigned(width),
                                     unsigned(height), eImageFormat::RGBA8))
    {
        mTexture = nullptr;
        return false;
    }
    // Comes after the texture has loaded, because a sub-image takes its handle and size from it.
    registerImages(images, whiteX, whiteY);
    setLoaded(true);
    return true;
}

void cImageAtlas::listImages(void* data, unsigned size, std::vector<sImage>& images, int& width, int& height)
{
    // The parser works inside the buffer it is given, so it gets a writable copy instead of the
    // loader's bytes. The copy ends in a zero that is not counted in the length, and it is
    // declared before doc so that it outlives it.
    std::vector<char> text(static_cast<const char*>(data),
                           static_cast<const char*>(data) + (data ? size : 0));
    text.push_back('\0');
    json_doc doc;
    json_node root = doc.parse_buffer_inplace(text.data(), unsigned(text.size() - 1));
    if (!root)
    {
        cLogger::logInternal(eLogSeverity::AssetError, kLogCategory, "json parse failed: '%s'", getName());
        return;
    }
    json_node atlas = root.child("atlas");
    width = atlas.child("width").value_int(kDefaultSize);
    height = atlas.child("height").value_int(kDefaultSize);
    for (json_node element = root.child("images").first_child(); element; element = element.next_sibling())
    {
        if (element.type() == JSON_STRING)
        {
            sImage image;
            image.name = element.text();
            images.push_back(image);
        }
        else if (element.type() == JSON_OBJECT)
        {
            json_node font = element.child("font");
            if (font)
                listFont(font.text(), images);
            else
                cLogger::logInternal(eLogSeverity::AssetError, kLogCategory,
                                     "Missing font property for object in '%s'", getName());
        }
        else
            cLogger::logInternal(eLogSeverity::AssetError, kLogCategory, "Invalid json node type in '%s'",
                                 getName());
    }
}

void cImageAtlas::listFont(const char* fontPath, std::vector<sImage>& images)
{
    std::string path = fontPath;
    // The font is read here just for the name of its first page; a font without a readable file or
    // page adds no entry.
    if (shared_ptr<cFile> file = GuiResourceTable::loadFile(eGuiResourceType::BMFont, path.c_str());
        file && file->getData() && file->getSize())
    {
        pugi::xml_document doc;
        if (doc.load_buffer(file->getData(), file->getSize()))
            if (const char* page =
                    doc.child("font").child("pages").child("page").attribute("file").as_string(nullptr))
            {
                sImage image;
                image.name = relativeTo(path, page);
                images.push_back(image);
            }
    }
    // The optional extra description sits beside the font with an "x" added: "fonts/font.fnt"
    // gives "fonts/font.fntx". Its page is appended after the font's page because fill looks for
    // an extra at the next index.
    std::string extraPath = path + "x";
    if (shared_ptr<cFile> file = GuiResourceTable::loadFile(eGuiResourceType::BMFont, extraPath.c_str());
        file && file->getData() && file->getSize())
    {
        pugi::xml_document doc;
        if (doc.load_buffer(file->getData(), file->getSize()))
            if (const char* page =
                    doc.child("font_extra").child("image").attribute("file").as_string(nullptr))
            {
                sImage image;
                image.name = relativeTo(path, page);
                image.extra = true;
                images.push_back(image);
            }
    }
}

void cImageAtlas::readSizes(std::vector<sImage>& images, int width, int height)
{
    cFileManager* files = cFileManager::mSingleton;
    for (sImage& image : images)
    {
        // The bytes stay in the entry, so fill can decode them later without a second read.
        image.file = files ? files->load(image.name.c_str()) : nullptr;
        if (!image.file || !image.file->getData() || image.file->getSize() == 0)
        {
            cLogger::logInternal(eLogSeverity::AssetError, kLogCategory,
                                 "File(%s) not found while loading for %s", image.name.c_str(), getName());
            image.name.clear();
            image.file = nullptr;
            continue;
        }
        // A header that gives no size leaves nothing to place: the picture is dropped.
        int channels = 0;
        const stbi_uc* bytes = admittedBytes(image);
        if (!bytes ||
            !stbi_info_from_memory(bytes, int(image.file->getSize()), &image.width, &image.height, &channels))
        {
            cLogger::logInternal(eLogSeverity::AssetError, kLogCategory,
                                 "Invalid image data(%s) while loading for %s", image.name.c_str(),
                                 getName());
            image.name.clear();
            image.file = nullptr;
            continue;
        }
        // Two rows are always needed for the border above and below, while the side borders may be
        // left out: a 1024 x 1024 atlas takes a picture of 1024 x 1022 but not one of 1024 x 1023.
        // Extra pages get no place of their own and are not checked.
        if (!image.extra && (image.width > width || image.height > height - 2))
        {
            cLogger::logInternal(eLogSeverity::AssetError, kLogCategory,
                                 "Image(%s) dimensions are too large for atlas", image.name.c_str());
            image.name.clear();
            image.file = nullptr;
        }
    }
}

bool cImageAtlas::pack(std::vector<sImage>& images, int width, int height, int& whiteX, int& whiteY)
{
    std::vector<stbrp_rect> rects;
    for (size_t i = 0; i < images.size(); ++i)
    {
        const sImage& image = images[i];
        // Skipped entries make rects shorter than images, so each rectangle carries its image's
        // index in id.
        if (image.name.empty() || image.extra)
            continue;
        stbrp_rect rect{};
        rect.id = int(i);
        // Room for a border pixel on both sides, cut to the atlas width for very wide pictures. In
        // an atlas 1024 wide, pictures of 1022, 1023 and 1024 all ask for 1024 columns.
        rect.w = std::min(image.width + 2, width);
        rect.h = image.height + 2;
        rects.push_back(rect);
    }
    stbrp_rect white{};
    // No image has a negative index, so -1 marks the white square when the positions are read
    // back.
    white.id = -1;
    white.w = kWhiteSquare;
    white.h = kWhiteSquare;
    rects.push_back(white);

    std::vector<stbrp_node> nodes(kPackNodes);
    stbrp_context context;
    stbrp_init_target(&context, width, height, nodes.data(), kPackNodes);
    // The result is zero as soon as one rectangle has found no place.
    if (!stbrp_pack_rects(&context, rects.data(), int(rects.size())))
        return false;
    for (const stbrp_rect& rect : rects)
    {
        if (rect.id < 0)
        {
            whiteX = rect.x;
            whiteY = rect.y;
            continue;
        }
        sImage& image = images[size_t(rect.id)];
        // Moves from the reserved corner to the picture's own first pixel. The left border exists
        // just when both side borders fit: at atlas width 1024 a picture of 1022 starts one column
        // in, one of 1023 at the corner with a right border only, and one of 1024 has neither.
        // fill repeats this condition and must stay in step with it.
        image.x = rect.x + (image.width < width - 1 ? 1 : 0);
        image.y = rect.y + 1;
    }
    return true;
}

void cImageAtlas::fill(const std::vector<sImage>& images, unsigned char* buffer, int width, int height,
                       int whiteX, int whiteY)
{
    cAtlasPixels atlas(buffer, width);
    for (size_t i = 0; i < images.size(); ++i)
    {
        const sImage& image = images[i];
        if (image.name.empty() || image.extra)
            continue;
        const cPicture picture(image);
        // The place stays reserved and the sub-image is still registered; its pixels remain the
        // zeros of the buffer.
        if (!picture.valid())
            logDecodeFailure(image);
        const int w = image.width;
        const int h = image.height;
        if (picture.valid() && w > 0 && h > 0)
        {
            const int left = image.x - (w < width - 1 ? 1 : 0);
            for (int row = 0; row < h; ++row)
                atlas.copyRow(image.x, image.y + row, picture.row(row), w);
            // The first and last rows are repeated outside the picture, so that linear filtering
            // at its edge blends with the same colour and not with a neighbour.
            atlas.copyRow(image.x, image.y - 1, picture.row(0), w);
            atlas.copyRow(image.x, image.y + h, picture.row(h - 1), w);
            for (int row = image.y - 1; row <= image.y + h; ++row)
            {
                // The loop starts one row above the picture and ends one below, which also fills
                // the corners. For a height of 10 the source rows run 0, 0, 1 and so on up to 9,
                // 9.
                int source = std::clamp(row - image.y, 0, h - 1);
                if (w < width - 1)
                    atlas.set(left, row, picture.at(0, source));
                if (w < width)
                    atlas.set(image.x + w, row, picture.at(w - 1, source));
            }
        }
        // An extra page is written over the bottom right corner of the page before it: 64 x 32
        // pixels on a 256 x 256 page begin at column 192, row 224 of that page. This has to follow
        // the copy of the page, which would otherwise overwrite it.
        if (i + 1 < images.size() && images[i + 1].extra && !images[i + 1].name.empty())
        {
            const sImage& extraImage = images[i + 1];
            const cPicture extra(extraImage);
            if (!extra.valid())
                logDecodeFailure(extraImage);
            // An extra page larger than its font's page has no corner to go to; the font does not
            // merge it either.
            else if (extraImage.width <= w && extraImage.height <= h)
                for (int row = 0; row < extraImage.height; ++row)
                    atlas.copyRow(image.x + w - extraImage.width, image.y + h - extraImage.height + row,
                                  extra.row(row), extraImage.width);
        }
    }
    // The whole square is white, including the outer ring that registerImages leaves out of the
    // white image.
    for (int row = whiteY; row < whiteY + kWhiteSquare && row < height; ++row)
        for (int column = whiteX; column < whiteX + kWhiteSquare && column < width; ++column)
            atlas.set(column, row, kOpaqueWhite);
}

void cImageAtlas::logDecodeFailure(const sImage& image) const
{
    cLogger::logInternal(eLogSeverity::AssetError, kLogCategory,
                         "Invalid image data(%s) while loading for %s", image.name.c_str(), getName());
}

void cImageAtlas::registerImages(const std::vector<sImage>& images, int whiteX, int whiteY)
{
    for (const sImage& image : images)
    {
        if (image.name.empty())
            continue;
        // An existing resource is reused, so pointers already held to it show the atlas version. A
        // name listed twice is packed twice, and its sub-image ends up on the later place.
        cGuiResource* resource = GuiResourceTable::find(image.name.c_str());
        if (!resource)
            resource = GuiResourceTable::add(eGuiResourceType::Image, image.name.c_str());
        // The name may belong to a resource of another type, which the cast below would misread.
        if (!resource || resource->getType() != eGuiResourceType::Image)
            continue;
        cImage* sub = static_cast<cImage*>(resource);
        // An image that is still loaded would refuse the load that follows.
        sub->unload();
        // pack gives an extra page no position, so its rectangle carries just the size.
        sGuiRectanglei rect = image.extra ? sGuiRectanglei{0, 0, image.width, image.height}
                                          : sGuiRectanglei{image.x, image.y, image.width, image.height};
        sub->load(mTexture.get(), rect);
        mImages.push_back(sub);
    }
    if (cImage* white = GuiResourceTable::whiteImage())
    {
        // Only the inner 4 x 4 pixels are used, so filtering at their edge still meets white: a
        // square at (10, 20) gives the rectangle (11, 21, 4, 4).
        white->unload();
        white->load(mTexture.get(),
                    sGuiRectanglei{whiteX + 1, whiteY + 1, kWhiteSquare - 2, kWhiteSquare - 2});
        mImages.push_back(white);
    }
}

bool cImageAtlas::unload()
{
    if (!isLoaded())
        return false;
    // Others may still hold these images, so they are unloaded explicitly and not just released.
    // Each also drops its reference to the texture, which has to happen before the atlas's own
    // reference can be the last.
    for (shared_ptr<cImage>& image : mImages)
        image->unload();
    mImages.clear();
    mTexture = nullptr;
    setLoaded(false);
    return true;
}

bool cImageAtlas::reuploadDeviceResources()
{
    // Without a system-memory copy, a cImageBgfx forgets its lost handle here, so the unload that
    // follows does not destroy it. The false result asks for that unload and a new load, which
    // packs and registers everything again.
    if (mTexture)
        mTexture->reuploadDeviceResources();
    return false;
}

} // namespace Tovk
