#pragma once

#include <vector>

namespace shell
{

/// Where text sits in its bitmap: the low four bits place it across, the next four down.
namespace eTextAlign
{
enum Enum
{
    Left = 0x01,
    Right = 0x02,
    CenterH = 0x03,
    Top = 0x10,
    Bottom = 0x20,
    CenterV = 0x30,

    TopLeft = Top | Left,
    Center = CenterV | CenterH,
};
} // namespace eTextAlign

/// An RGBA bitmap of text rendered by the system's fonts on the Java side (ShellBitmap).
class Image
{
public:
    static constexpr int kBitsPerComponent = 8;

    /// Renders the text in the colour (components 0 to 1); width and height 0 fit the bitmap to
    /// the text. False for a null text or when Java delivered no bitmap.
    bool initWithString(const char* text, int width, int height, eTextAlign::Enum align, const char* fontName,
                        int fontSize, float r, float g, float b);
    /// The same with an optional shadow and stroke; the offsets are in the engine's y-up sense.
    bool initWithStringShadowStroke(const char* text, int width, int height, eTextAlign::Enum align,
                                    const char* fontName, int fontSize, float r, float g, float b,
                                    bool shadow, float shadowOffsetX, float shadowOffsetY, float shadowBlur,
                                    bool stroke, float strokeR, float strokeG, float strokeB,
                                    float strokeSize);

    int getWidth() const { return mWidth; }
    int getHeight() const { return mHeight; }
    int getBitsPerComponent() const { return mBitsPerComponent; }
    bool hasAlpha() const { return mHasAlpha; }
    const std::vector<unsigned char>& getData() const { return mData; }

private:
    struct sShadowStroke
    {
        bool shadow = false;
        float offsetX = 0.0f, offsetY = 0.0f, blur = 0.0f;
        bool stroke = false;
        float r = 0.0f, g = 0.0f, b = 0.0f, size = 0.0f;
    };

    bool render(const char* text, int width, int height, int align, const char* fontName, int fontSize,
                float r, float g, float b, const sShadowStroke& effects);
    void rotatePixelsRight8();

    std::vector<unsigned char> mData;
    int mWidth = 0;
    int mHeight = 0;
    int mBitsPerComponent = 0;
    bool mHasAlpha = false;
};

} // namespace shell
