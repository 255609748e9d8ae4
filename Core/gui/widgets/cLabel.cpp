/*
 * Shows one text in one font and keeps its content size equal to the measured text, rounded down
 * to even numbers. Text and font changes go through setText() and setFont(), which measure at once
 * but only mark the glyphs dirty; draw() rebuilds them when it next has a font with an image.
 * Without a font of its own the label uses the global one.
 */
#include "Core/gui/widgets/cLabel.h"

#include "Core/gui/render/cGuiRenderer.h"
#include "Core/gui/widgets/WidgetResources.h"
#include "Core/object/cClassRegistration.h"

namespace Tovk
{

cLabel::cLabel()
{
    init();
    updateContentSize();
}

cLabel::cLabel(const cLocalizedString& text, const char* font) : mText(text.getText() ? text.getText() : "")
{
    init();
    mFont = GuiWidgetFont(font);
    updateContentSize();
}

cLabel::cLabel(const cLocalizedString& text, cFont* font)
    : mFont(font), mText(text.getText() ? text.getText() : "")
{
    init();
    updateContentSize();
}

cLabel::~cLabel() = default;

void cLabel::init()
{
    setAnchorPoint({0.5f, 0.5f});
    mTextDirty = true;
    setActive(false);
}

void cLabel::registerClass()
{
    cAttributes file;
    file.groupName = "Appearance";
    Reflect::begin();
    Reflect::property("LocalizedText", &cLabel::getLocalizedText, &cLabel::setLocalizedText);
    Reflect::property("FontFilename", &cLabel::getFontFilename, &cLabel::setFontFilename, false, file);
}

cFont* cLabel::fontToUse() const
{
    return mFont ? mFont.get() : getGlobalFont();
}

void cLabel::setText(const cLocalizedString& text)
{
    mText = text.getText() ? text.getText() : "";
    mTextDirty = true;
    updateContentSize();
}

void cLabel::setLocalizedText(const char* text)
{
    setText(cLocalizedString(text ? text : "", FromFLOC));
}

void cLabel::setTextIfChanged(const cLocalizedString& text)
{
    // Skips measuring and the glyph rebuild when the text is the same.
    if (mText != (text.getText() ? text.getText() : ""))
        setText(text);
}

void cLabel::setFont(const char* name)
{
    setFont(GuiWidgetFont(name));
}

void cLabel::setFont(cFont* font)
{
    mFont = font;
    mTextDirty = true;
    updateContentSize();
}

std::string cLabel::getFontFilename() const
{
    return GuiResourceName(mFont.get());
}

// The height comes from the font, whatever the text contains. A measured width of 75 and a font
// height of 21 give 74x20; an empty text or a missing font gives 0x0.
void cLabel::updateContentSize()
{
    cFont* font = fontToUse();
    if (!font || mText.empty())
    {
        setContentSize({0.0f, 0.0f});
        return;
    }
    const float width = float(font->getWidth(mText.c_str(), unsigned(mText.size())));
    setContentSize({GuiFloorEven(width), GuiFloorEven(float(font->getHeight()))});
}

void cLabel::draw(cGuiRenderer* renderer)
{
    cFont* font = fontToUse();
    // The dirty flag survives this return, so glyphs are built as soon as a font can be drawn.
    if (!font || !font->getImage() || mText.empty())
        return;
    const unsigned bytes = unsigned(mText.size());
    if (mTextDirty)
    {
        // The buffer only grows. After a 10-byte text, a 4-byte one reuses the 10 slots, fills
        // from the start and draws just 4, so leftover quads beyond that are not shown.
        if (mGlyphCapacity < bytes)
        {
            mGlyphs = std::make_unique<sGuiRenderQuad[]>(bytes);
            mGlyphCapacity = bytes;
        }
        font->processString(mText.c_str(), mGlyphs.get(), bytes);
        mTextDirty = false;
    }
    renderer->draw(mGlyphs.get(), bytes, font->getImage(), getColor(), getOpacity(), _getMaterialToUse(),
                   0.0f);
}

} // namespace Tovk
