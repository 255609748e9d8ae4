/*
 * Has the platform draw a string into a picture and shows that picture as one textured quad. The
 * setters for text, font size and alignment store their value and end in _updateContent(), which
 * draws the string again and loads the pixels into the GUI image the label holds. draw() only
 * reads that image, so a label whose picture failed shows nothing. The shadow settings change no
 * pixels and take effect at the next draw.
 */
#include "Core/gui/widgets/cSysLabel.h"

#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/render/cGuiRenderer.h"
#include "Core/object/cClassRegistration.h"
#include "Core/shell/Image.h"

#include <cstdio>

namespace Tovk
{

namespace
{

constexpr sGuiVec2 kDefaultShadowOffset{-1.0f, -1.0f};

shell::eTextAlign::Enum platformAlignment(eSysLabelAlign::Enum alignment)
{
    switch (alignment)
    {
    case eSysLabelAlign::Left:
        return shell::eTextAlign::Enum(cSysLabel::kPlatformAlignLeft);
    case eSysLabelAlign::Right:
        return shell::eTextAlign::Enum(cSysLabel::kPlatformAlignRight);
    // Center lands here, and so does a value outside the enum.
    default:
        return shell::eTextAlign::Enum(cSysLabel::kPlatformAlignCenter);
    }
}

float evenDown(int size)
{
    // Clearing the lowest bit turns 37 into 36, so the centre anchor falls on a whole 18 instead
    // of 18.5.
    return static_cast<float>(size & ~1);
}

} // namespace

cSysLabel::cSysLabel()
{
    init();
}

cSysLabel::cSysLabel(const char* text, unsigned fontSize) : mFontSize(static_cast<int>(fontSize))
{
    init();
    mText = text ? text : "";
    _updateContent();
}

cSysLabel::~cSysLabel()
{
    dropImage();
}

void cSysLabel::init()
{
    setAnchorPoint({0.5f, 0.5f});
    setActive(false);
    // Without a GUI manager this stores null, and _getMaterialToUse() then falls back to the
    // global material.
    setMaterial(kMaterial);
    mDropShadow = false;
    mShadowTransform.translation(kDefaultShadowOffset.x, kDefaultShadowOffset.y);
    mShadowOpacity = 1.0f;
}

void cSysLabel::registerClass()
{
    Reflect::begin();
}

void cSysLabel::setText(const char* text)
{
    mText = text ? text : "";
    _updateContent();
}

void cSysLabel::setTextIfChanged(const char* text)
{
    // Null compares as an empty text, so passing null to an empty label draws nothing again.
    if (mText != (text ? text : ""))
        setText(text);
}

void cSysLabel::setFontSize(int size)
{
    mFontSize = size;
    _updateContent();
}

void cSysLabel::setAlignment(eSysLabelAlign::Enum alignment)
{
    mAlignment = alignment;
    _updateContent();
}

void cSysLabel::setDropShadowParams(float dx, float dy, float opacity)
{
    mShadowTransform.translation(dx, dy);
    mShadowOpacity = opacity;
}

void cSysLabel::_updateContent()
{
    shell::Image picture;
    const bool drawn = picture.initWithString(mText.c_str(), 0, 0, platformAlignment(mAlignment), "",
                                              mFontSize, 1.0f, 1.0f, 1.0f);
    const int width = picture.getWidth();
    const int height = picture.getHeight();
    cGuiManager* gui = cGuiManager::mSingleton;
    if (!drawn || picture.getData().empty() || width == 0 || height == 0 ||
        picture.getBitsPerComponent() != shell::Image::kBitsPerComponent || !gui)
    {
        // The content size is left alone here, so the label keeps the size of its last good
        // picture.
        dropImage();
        return;
    }

    if (mImage)
        mImage->unload();
    else
    {
        // The address keeps the name of every label's picture apart.
        char name[64];
        std::snprintf(name, sizeof(name), "%s%p", kImagePrefix, static_cast<void*>(this));
        mImage = gui->addResource<cImage>(name);
        if (!mImage)
            return;
    }
    mImage->setBuffered(true);
    std::vector<unsigned char>& pixels = const_cast<std::vector<unsigned char>&>(picture.getData());
    mImage->load(pixels.data(), static_cast<unsigned>(pixels.size()), static_cast<unsigned>(width),
                 static_cast<unsigned>(height), eImageFormat::RGBA8);
    setContentSize({evenDown(width), evenDown(height)});
}

void cSysLabel::dropImage()
{
    // The label's own reference has to go first, or its image would still count as used during the
    // release below.
    mImage = nullptr;
    if (cGuiManager* gui = cGuiManager::mSingleton)
        gui->releaseUnusedResourcesWithPrefix(kImagePrefix);
}

void cSysLabel::draw(cGuiRenderer* renderer)
{
    if (mText.empty() || !mImage)
        return;
    cImage* image = mImage.get();
    // The quad spans the full picture, not the content size: a picture 37 wide is drawn 37 wide
    // although the content size says 36.
    sGuiRenderQuad quad{0.0f, 0.0f, 0.0f, 0.0f, float(image->getWidth()), float(image->getHeight()),
                        1.0f, 1.0f};
    if (mDropShadow)
    {
        // The shadow is drawn first so that the text covers it, and the pop keeps its offset away
        // from the text. Black needs no premultiplying, since zero times any opacity stays zero.
        renderer->pushTransform(eGuiTransform::Model);
        renderer->mulTransform(eGuiTransform::Model, mShadowTransform);
        renderer->draw(&quad, 1, image, sGuiColor3f{0.0f, 0.0f, 0.0f}, getOpacity() * mShadowOpacity,
                       _getMaterialToUse(), 0.0f);
        renderer->popTransform(eGuiTransform::Model);
    }
    // The picture's colours are premultiplied, so the tint carries the opacity as well.
    const float alpha = renderer->getColorAlphaMultiplier() * getOpacity();
    const sGuiColor3f color = getColor();
    // With a multiplier of 0.5 and an opacity of 0.5, a white label gets a tint of 0.25 in each
    // channel.
    renderer->draw(&quad, 1, image, sGuiColor3f{color.r * alpha, color.g * alpha, color.b * alpha},
                   getOpacity(), _getMaterialToUse(), 0.0f);
}

} // namespace Tovk
