#include "Core/gui/widgets/cSprite9Patch.h"

#include "Core/gui/render/cGuiRenderer.h"
#include "Core/gui/widgets/WidgetResources.h"
#include "Core/object/cClassRegistration.h"

#include <algorithm>

namespace Tovk
{

cSprite9Patch::cSprite9Patch()
{
    init();
}

cSprite9Patch::cSprite9Patch(const char* image, const sGuiVec2& size)
{
    init();
    setImage(image);
    setContentSize(size);
}

cSprite9Patch::cSprite9Patch(cImage* image, const sGuiVec2& size)
{
    init();
    setImage(image);
    setContentSize(size);
}

void cSprite9Patch::init()
{
    setAnchorPoint({0.5f, 0.5f});
    setActive(false);
}

void cSprite9Patch::registerClass()
{
    cAttributes file;
    file.groupName = "Appearance";
    file.flags = cAttributes::kFileName;
    Reflect::begin();
    Reflect::property("ImageFilename", &cSprite9Patch::getImageFilename, &cSprite9Patch::setImageFilename,
                      false, file);
}

void cSprite9Patch::setImage(const char* name)
{
    setImage(GuiWidgetImage(name));
}

std::string cSprite9Patch::getImageFilename() const
{
    return GuiResourceName(mImage.get());
}

void cSprite9Patch::draw(cGuiRenderer* renderer)
{
    const sGuiVec2 size = getContentSize();
    draw(renderer, mImage.get(), _getMaterialToUse(), {0.0f, 0.0f, size.x, size.y}, GuiHoverColor(this),
         getOpacity());
}

void cSprite9Patch::draw(cGuiRenderer* renderer, cImage* image, cGuiMaterial* material, sGuiRectangle rect,
                         sGuiColor3f color, float opacity)
{
    if (!image)
        return;
    // A rectangle smaller than the image shrinks the corners to half of it, leaving the rest empty.
    const float cw = std::min(rect.width, float(image->getWidth())) * 0.5f;
    const float ch = std::min(rect.height, float(image->getHeight())) * 0.5f;
    const float xs[4] = {rect.x, rect.x + cw, rect.x + rect.width - cw, rect.x + rect.width};
    const float ys[4] = {rect.y, rect.y + ch, rect.y + rect.height - ch, rect.y + rect.height};
    // Texture columns of the left, middle and right parts; rows of the bottom, middle and top parts
    // (t grows downwards in the picture, so the bottom row shows its lower half).
    const float s[3][2] = {{0.0f, 0.5f}, {0.5f, 0.5f}, {0.5f, 1.0f}};
    const float t[3][2] = {{0.5f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.5f}};
    sGuiRenderQuad quads[kParts];
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            quads[row * 3 + column] = {xs[column],     ys[row],     s[column][0], t[row][0],
                                       xs[column + 1], ys[row + 1], s[column][1], t[row][1]};
    renderer->draw(quads, kParts, image, color, opacity, material, 0.0f);
}

} // namespace Tovk
