#pragma once

#include "Core/gui/fonts/cFont.h"
#include "Core/gui/text/cLocalizedString.h"
#include "Core/gui/widgets/cWidget.h"

#include <memory>
#include <string>

namespace Tovk
{

/// One line of text in a bitmap or fixed font; its content size is the text's size. Anchored at its
/// centre; it takes no input, so events pass it by.
class cLabel : public cWidget
{
    TOVK_OBJECT(cLabel, cWidget)

public:
    cLabel();
    /// The font loaded by name through the GUI manager; null uses the widgets' global font.
    cLabel(const cLocalizedString& text, const char* font);
    cLabel(const cLocalizedString& text, cFont* font);
    ~cLabel() override;

    static void registerClass();

    void draw(cGuiRenderer* renderer) override;

    /// The text is shown as given.
    void setText(const cLocalizedString& text);
    void setLocalizedText(const char* text);
    /// setText only when the text differs byte for byte.
    void setTextIfChanged(const cLocalizedString& text);
    const std::string& getText() const { return mText; }
    std::string getLocalizedText() const { return mText; }

    void setFont(const char* name);
    void setFont(cFont* font);
    cFont* getFont() const { return mFont.get(); }
    std::string getFontFilename() const;
    void setFontFilename(const char* name) { setFont(name); }

private:
    void init();
    /// The label's font, else the global one.
    cFont* fontToUse() const;
    void updateContentSize();

    shared_ptr<cFont> mFont; ///< Null: the widgets' global font.
    std::string mText;
    bool mTextDirty = true;
    std::unique_ptr<sGuiRenderQuad[]> mGlyphs; ///< One slot per byte of the text; never shrinks.
    unsigned mGlyphCapacity = 0;
};

} // namespace Tovk
