#pragma once

#include "Core/gui/resources/cImage.h"
#include "Core/gui/widgets/cWidget.h"

#include <string>

namespace Tovk
{

/// A whole image drawn at its pixel size, anchored at its centre. It takes no input.
class cSprite : public cWidget
{
    TOVK_OBJECT(cSprite, cWidget)

public:
    cSprite();
    /// The image loaded by name through the GUI manager.
    explicit cSprite(const char* image);
    explicit cSprite(cImage* image);

    static void registerClass();

    /// Draws the image at its own size, whatever the content size.
    void draw(cGuiRenderer* renderer) override;

    /// A non-null image also sets the content size to the image's pixel size.
    void setImage(cImage* image);
    void setImage(const char* name);
    cImage* getImage() const { return mImage.get(); }
    std::string getImageFilename() const;
    void setImageFilename(const char* name) { setImage(name); }

private:
    void init();

    shared_ptr<cImage> mImage;
};

} // namespace Tovk
