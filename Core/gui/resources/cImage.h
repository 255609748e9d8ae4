#pragma once

#include "Core/gui/geometry/sGuiRectanglei.h"
#include "Core/gui/resources/cGuiResource.h"
#include "Core/gui/resources/eImageFormat.h"
#include "Core/object/shared_ptr.h"

namespace Tovk
{

/// A picture the GUI draws: a texture of its own, or a rectangle of another image's texture (a
/// sub-image, as an atlas registers them). The texture-coordinate transform maps a picture
/// coordinate (s, t) in 0..1 to (uOffset + uScale s, vOffset + vScale t) in the texture.
class cImage : public cGuiResource
{
public:
    explicit cImage(const char* name);

    using cGuiResource::load;
    /// Creates the texture from raw pixels, rows from the top.
    virtual bool load(void* pixels, unsigned size, unsigned width, unsigned height,
                      eImageFormat::Enum format) = 0;
    /// Makes this image the rectangle `rect` (pixels, y from the top row) of `source`'s texture.
    virtual bool load(cImage* source, const sGuiRectanglei& rect) = 0;

    virtual void setFilter(eImageFilter::Enum min, eImageFilter::Enum mag);
    /// Applies to textures created afterwards.
    virtual void setWrap(bool u, bool v);
    /// Keeps a copy of the pixels in system memory; switching it off frees the copy.
    virtual void setBuffered(bool buffered);
    /// The system-memory copy of the pixels, or null.
    virtual void* getBuffer() { return nullptr; }
    /// Sends the edited system-memory copy to the texture.
    virtual void upload() {}

    static void setDefaultFilter(eImageFilter::Enum min, eImageFilter::Enum mag);

    int getTextureWidth() const { return mTextureWidth; }
    int getTextureHeight() const { return mTextureHeight; }
    cImage* getParent() const { return mParent.get(); }
    const sGuiRectanglei& getRect() const { return mRect; }
    int getWidth() const { return mRect.width; }
    int getHeight() const { return mRect.height; }
    float getUScale() const { return mUScale; }
    float getUOffset() const { return mUOffset; }
    float getVScale() const { return mVScale; }
    float getVOffset() const { return mVOffset; }
    eImageFilter::Enum getFilterMin() const { return mFilterMin; }
    eImageFilter::Enum getFilterMag() const { return mFilterMag; }
    bool getWrapU() const { return mWrapU; }
    bool getWrapV() const { return mWrapV; }
    bool isBuffered() const { return mBuffered; }
    eImageFormat::Enum getFormat() const { return mFormat; }

protected:
    int mTextureWidth = 0; ///< Pixels of the whole texture, also for a sub-image.
    int mTextureHeight = 0;
    shared_ptr<cImage> mParent; ///< The image whose texture a sub-image uses; null otherwise.
    sGuiRectanglei mRect;       ///< The picture inside the texture, pixels, y from the top row.
    float mUScale = 1.0f;
    float mUOffset = 0.0f;
    float mVScale = 1.0f;
    float mVOffset = 0.0f;
    eImageFilter::Enum mFilterMin;
    eImageFilter::Enum mFilterMag;
    bool mWrapU = false; ///< false: clamp.
    bool mWrapV = false;
    bool mBuffered = false;
    eImageFormat::Enum mFormat = eImageFormat::None;

    static inline eImageFilter::Enum mDefaultFilterMin = eImageFilter::Linear;
    static inline eImageFilter::Enum mDefaultFilterMag = eImageFilter::Linear;
};

} // namespace Tovk
