#pragma once

#include "Core/gui/geometry/sGuiTransform.h"
#include "Core/gui/resources/cImage.h"
#include "Core/gui/widgets/cWidget.h"

#include <string>

namespace Tovk
{

/// Where a system label's lines sit across its picture.
namespace eSysLabelAlign
{
enum Enum : int
{
    Left = 0,
    Center = 1,
    Right = 2,
};
} // namespace eSysLabelAlign

/// A label whose text the platform draws with its own fonts into an RGBA picture. The picture is the
/// label's own GUI image, drawn like a sprite through the premultiplied material, with an optional
/// black drop shadow. The text is drawn again whenever text, size or alignment change.
class cSysLabel : public cWidget
{
    TOVK_OBJECT(cSysLabel, cWidget)

public:
    /// The platform's text-alignment codes: the text at the top, placed across as asked.
    static constexpr int kPlatformAlignLeft = 49;
    static constexpr int kPlatformAlignCenter = 51;
    static constexpr int kPlatformAlignRight = 50;
    static constexpr int kDefaultFontSize = 10;
    static constexpr const char* kImagePrefix = "SysLabelImage_";
    static constexpr const char* kMaterial = "premul.gmt";

    /// Empty, font size 10, centred.
    cSysLabel();
    /// Draws the text at once.
    cSysLabel(const char* text, unsigned fontSize);
    ~cSysLabel() override;

    static void registerClass();

    /// Nothing with an empty text or without a picture.
    void draw(cGuiRenderer* renderer) override;

    void setText(const char* text);
    void setTextIfChanged(const char* text);
    const std::string& getText() const { return mText; }
    void setFontSize(int size);
    int getFontSize() const { return mFontSize; }
    void setAlignment(eSysLabelAlign::Enum alignment);
    eSysLabelAlign::Enum getAlignment() const { return mAlignment; }
    /// Moves the shadow by (dx, dy) and sets its opacity; mDropShadow switches it on.
    void setDropShadowParams(float dx, float dy, float opacity);
    const sGuiTransform& getShadowTransform() const { return mShadowTransform; }
    float getShadowOpacity() const { return mShadowOpacity; }
    cImage* getImage() const { return mImage.get(); }

    /// Draws the text into the label's picture; without one from the platform the label has none.
    void _updateContent();

    bool mDropShadow = false;

private:
    void init();
    void dropImage();

    int mFontSize = kDefaultFontSize; ///< Points.
    std::string mText;                ///< UTF-8.
    shared_ptr<cImage> mImage;
    sGuiTransform mShadowTransform;
    float mShadowOpacity = 1.0f; ///< Times the widget's opacity.
    eSysLabelAlign::Enum mAlignment = eSysLabelAlign::Center;
};

} // namespace Tovk
