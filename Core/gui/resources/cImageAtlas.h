#pragma once

#include "Core/gui/resources/cImage.h"
#include "Core/gui/resources/sImage.h"
#include "Core/object/shared_ptr.h"

#include <vector>

namespace Tovk
{

/// Packs a list of pictures and font pages into one texture when it loads, and registers each as
/// a sub-image under its own name, so that everything drawn from them shares one texture (and one
/// batch). The description is JSON: {"atlas": {"width": 1024, "height": 1024},
/// "images": ["images/a.png", {"font": "fonts/font.fnt"}, ...]}.
class cImageAtlas : public cGuiResource
{
public:
    static constexpr int kDefaultSize = 1024;
    static constexpr int kWhiteSquare = 6; ///< Pixels of the white square, a 4 x 4 area and its border.
    static constexpr const char* kTextureName = "atlas_image";

    explicit cImageAtlas(const char* name);
    ~cImageAtlas() override;

    bool load(void* data, unsigned size) override;
    bool unload() override;
    bool reuploadDeviceResources() override;

    cImage* getTexture() const { return mTexture.get(); }
    const std::vector<shared_ptr<cImage>>& getImages() const { return mImages; }

private:
    void listImages(void* data, unsigned size, std::vector<sImage>& images, int& width, int& height);
    void listFont(const char* fontPath, std::vector<sImage>& images);
    /// Loads every listed picture's file and reads its size from the header; drops what cannot go in.
    void readSizes(std::vector<sImage>& images, int width, int height);
    bool pack(std::vector<sImage>& images, int width, int height, int& whiteX, int& whiteY);
    /// Decodes each packed picture once and copies it, framed by its edge pixels, into `pixels`.
    void fill(const std::vector<sImage>& images, unsigned char* pixels, int width, int height, int whiteX,
              int whiteY);
    void logDecodeFailure(const sImage& image) const;
    void registerImages(const std::vector<sImage>& images, int whiteX, int whiteY);

    shared_ptr<cImage> mTexture;             ///< "atlas_image".
    std::vector<shared_ptr<cImage>> mImages; ///< Sub-images registered on the texture.
};

} // namespace Tovk
