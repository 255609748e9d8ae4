#include "Core/gui/widgets/cSprite.h"

#include "Core/gui/render/cGuiRenderer.h"
#include "Core/gui/widgets/WidgetResources.h"
#include "Core/object/cClassRegistration.h"

namespace Tovk
{

cSprite::cSprite()
{
    init();
}

cSprite::cSprite(const char* image)
{
    init();
    setImage(image);
}

cSprite::cSprite(cImage* image)
{
    init();
    setImage(image);
}

void cSprite::init()
{
    setAnchorPoint({0.5f, 0.5f});
    setActive(false);
}

void cSprite::registerClass()
{
    cAttributes file;
    file.groupName = "Appearance";
    file.flags = cAttributes::kFileName;
    Reflect::begin();
    Reflect::property("ImageFilename", &cSprite::getImageFilename, &cSprite::setImageFilename, false, file);
}

void cSprite::setImage(cImage* image)
{
    mImage = image;
    if (image)
        setContentSize({float(image->getWidth()), float(image->getHeight())});
}

void cSprite::setImage(const char* name)
{
    setImage(GuiWidgetImage(name));
}

std::string cSprite::getImageFilename() const
{
    return GuiResourceName(mImage.get());
}

void cSprite::draw(cGuiRenderer* renderer)
{
    if (!mImage)
        return;
    sGuiRenderQuad quad{0.0f, 0.0f, 0.0f, 0.0f, float(mImage->getWidth()), float(mImage->getHeight()),
                        1.0f, 1.0f};
    renderer->draw(&quad, 1, mImage.get(), GuiHoverColor(this), getOpacity(), _getMaterialToUse(), 0.0f);
}

} // namespace Tovk
