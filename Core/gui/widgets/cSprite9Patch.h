#pragma once

#include "Core/gui/geometry/sGuiRectangle.h"
#include "Core/gui/resources/cImage.h"
#include "Core/gui/widgets/cWidget.h"

#include <string>

namespace Tovk
{

/// An image stretched over the content size in nine parts cut at its centre: the corners keep their
/// size, the edges and the centre stretch the image's middle row and column. Panels, frames, bars.
/// Anchored at its centre; it takes no input.
class cSprite9Patch : public cWidget
{
    TOVK_OBJECT(cSprite9Patch, cWidget)

public:
    /// The nine parts in the order they are drawn: bottom row, middle row, top row, each left to right.
    static constexpr int kParts = 9;

    cSprite9Patch();
    cSprite9Patch(const char* image, const sGuiVec2& size);
    cSprite9Patch(cImage* image, const sGuiVec2& size);

    static void registerClass();

    void draw(cGuiRenderer* renderer) override;
    /// Draws any image as nine parts into `rect`, in one call; nothing without an image.
    static void draw(cGuiRenderer* renderer, cImage* image, cGuiMaterial* material, sGuiRectangle rect,
                     sGuiColor3f color, float opacity);

    /// The content size stays as it is.
    void setImage(cImage* image) { mImage = image; }
    void setImage(const char* name);
    cImage* getImage() const { return mImage.get(); }
    std::string getImageFilename() const;
    void setImageFilename(const char* name) { setImage(name); }

private:
    void init();

    shared_ptr<cImage> mImage;
};

} // namespace Tovk
