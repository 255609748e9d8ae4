#pragma once
// Reads the compressed-texture containers the game ships: DDS (with or without the DX10 header),
// KTX 1.1 and PVR version 3. Every byte of the file is checked before it is used: a header that
// lies about its sizes, a format this layer has no number for or images past the end of the file
// make the whole container unreadable.

#include "Platform/bgfx/TextureFormat.h"

#include <cstdint>
#include <vector>

namespace bgfx
{

/// One image of a container: a face or array layer at one mip level, with all its depth slices.
struct ContainerImage
{
    const uint8_t* data = nullptr;
    uint32_t size = 0; ///< bytes, depth slices one after the other
    uint16_t width = 0;
    uint16_t height = 0;
    uint16_t depth = 0;
};

/// What a container file declares, and where each of its images lies in the file.
class TextureContainer
{
public:
    static constexpr uint8_t kMaxMips = 16;
    static constexpr uint16_t kMaxLayers = 2048;

    /// Parses the file; false (and an empty record) when it cannot be read.
    bool parse(const void* data, uint32_t size);

    /// Lays out tightly packed images as the create calls take them: side after side, each with
    /// all its levels. Images past the end of the data are absent; false when the shape is not
    /// valid or the data ends inside an image.
    bool layOut(TextureFormat::Enum format, uint32_t width, uint32_t height, uint32_t depth, uint32_t layers,
                uint32_t mips, bool cubeMap, const void* data, uint32_t size);

    /// The image of side (face + 6 x layer for cube maps, else the layer) at mip; null when absent.
    const ContainerImage* image(uint32_t side, uint8_t mip) const;
    uint32_t numSides() const { return uint32_t(mNumLayers) * (mCubeMap ? 6u : 1u); }

    TextureFormat::Enum format() const { return mFormat; }
    uint16_t width() const { return mWidth; }
    uint16_t height() const { return mHeight; }
    uint16_t depth() const { return mDepth; }
    uint16_t numLayers() const { return mNumLayers; }
    uint8_t numMips() const { return mNumMips; }
    bool cubeMap() const { return mCubeMap; }
    bool srgb() const { return mSrgb; }
    /// Bytes of all images together.
    uint32_t storageSize() const { return mStorageSize; }

private:
    bool parseDds(const uint8_t* data, uint32_t size);
    bool parseKtx(const uint8_t* data, uint32_t size);
    bool parsePvr(const uint8_t* data, uint32_t size);
    bool setShape(TextureFormat::Enum format, uint32_t width, uint32_t height, uint32_t depth,
                  uint32_t layers, uint32_t mips, bool cubeMap);
    /// Bytes of one image (all depth slices) of side mip; 0 when the level has no size.
    uint32_t imageBytes(uint8_t mip) const;
    /// Records the image of side at mip from offset on; false when it would pass the end of the file.
    bool addImage(const uint8_t* file, uint32_t fileSize, uint64_t offset, uint32_t side, uint8_t mip);
    void clear();

    TextureFormat::Enum mFormat = TextureFormat::Unknown;
    uint16_t mWidth = 0;
    uint16_t mHeight = 0;
    uint16_t mDepth = 0;
    uint16_t mNumLayers = 0;
    uint8_t mNumMips = 0;
    bool mCubeMap = false;
    bool mSrgb = false;
    uint32_t mStorageSize = 0;
    std::vector<ContainerImage> mImages; ///< side-major: mImages[side * mNumMips + mip]
};

} // namespace bgfx
