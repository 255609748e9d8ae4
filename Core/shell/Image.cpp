/*
 * Has Java draw text into the shared BitmapDC and takes the pixels over from there. Both init
 * methods go through render, which clears the shared bitmap, makes the Java call and then checks
 * whether data arrived. The shadow and stroke variant also reorders the bytes of each pixel
 * afterwards. BitmapDC is one shared object, so one rendering has to finish before the next
 * begins.
 */
#include "Core/shell/Image.h"

#include "Core/shell/BitmapDC.h"
#include "Core/shell/JniHelper.h"

#include <cstdint>
#include <cstring>

namespace shell
{

namespace
{
constexpr const char* kBitmapClass = "com/velmoragames/shell/ShellBitmap";
// Must match the argument order of the call in render; the variadic JNI call checks neither count
// nor types.
constexpr const char* kCreateSignature = "([BLjava/lang/String;IFFFIIIZFFFZFFFF)V";
} // namespace

bool Image::initWithString(const char* text, int width, int height, eTextAlign::Enum align,
                           const char* fontName, int fontSize, float r, float g, float b)
{
    // A default sShadowStroke has both effects switched off.
    return render(text, width, height, align, fontName, fontSize, r, g, b, sShadowStroke{});
}

bool Image::initWithStringShadowStroke(const char* text, int width, int height, eTextAlign::Enum align,
                                       const char* fontName, int fontSize, float r, float g, float b,
                                       bool shadow, float shadowOffsetX, float shadowOffsetY,
                                       float shadowBlur, bool stroke, float strokeR, float strokeG,
                                       float strokeB, float strokeSize)
{
    sShadowStroke effects;
    effects.shadow = shadow;
    // The bitmap's rows run downward, the engine's y upward.
    effects.offsetX = shadowOffsetX;
    effects.offsetY = -shadowOffsetY;
    effects.blur = shadowBlur;
    effects.stroke = stroke;
    effects.r = strokeR;
    effects.g = strokeG;
    effects.b = strokeB;
    effects.size = strokeSize;
    if (!render(text, width, height, align, fontName, fontSize, r, g, b, effects))
        return false;
    rotatePixelsRight8();
    return true;
}

// The members are written only after Java delivered data, so a failed call leaves the earlier
// image in place.
bool Image::render(const char* text, int width, int height, int align, const char* fontName, int fontSize,
                   float r, float g, float b, const sShadowStroke& effects)
{
    if (!text)
        return false;
    JniMethodInfo_ method;
    if (!JniHelper::getStaticMethodInfo(method, kBitmapClass, "createTextBitmapShadowStroke",
                                        kCreateSignature))
        return false;
    JNIEnv* env = method.env;
    BitmapDC& bitmap = BitmapDC::shared();
    // Emptied first, so that hasData below can only be true through this call and not through
    // leftovers.
    bitmap.clear();

    // Counts bytes, not characters, and leaves out the terminating zero.
    const jsize length = static_cast<jsize>(std::strlen(text));
    jbyteArray bytes = env->NewByteArray(length);
    jstring font = JniHelper::string2jstring(env, fontName ? fontName : "");
    if (bytes)
    {
        env->SetByteArrayRegion(bytes, 0, length, reinterpret_cast<const jbyte*>(text));
        env->CallStaticVoidMethod(method.classID, method.methodID, bytes, font, static_cast<jint>(fontSize),
                                  static_cast<jdouble>(r), static_cast<jdouble>(g), static_cast<jdouble>(b),
                                  static_cast<jint>(align), static_cast<jint>(width),
                                  static_cast<jint>(height), static_cast<jboolean>(effects.shadow),
                                  static_cast<jdouble>(effects.offsetX),
                                  static_cast<jdouble>(effects.offsetY), static_cast<jdouble>(effects.blur),
                                  static_cast<jboolean>(effects.stroke), static_cast<jdouble>(effects.r),
                                  static_cast<jdouble>(effects.g), static_cast<jdouble>(effects.b),
                                  static_cast<jdouble>(effects.size));
        JniHelper::clearException(env, "createTextBitmapShadowStroke");
        env->DeleteLocalRef(bytes);
    }
    else
    {
        env->ExceptionClear();
    }
    if (font)
        env->DeleteLocalRef(font);
    // Local references otherwise last until the thread returns to Java or detaches, and would pile
    // up over many renderings.
    env->DeleteLocalRef(method.classID);

    if (!bitmap.hasData())
        return false;
    mWidth = bitmap.getWidth();
    mHeight = bitmap.getHeight();
    mData = bitmap.takeData();
    bitmap.clear();
    mBitsPerComponent = kBitsPerComponent;
    mHasAlpha = true;
    return true;
}

void Image::rotatePixelsRight8()
{
    // The bound is written as a sum so that a size below 4 does not wrap around; one to three
    // trailing bytes stay as they are.
    for (size_t offset = 0; offset + 4 <= mData.size(); offset += 4)
    {
        uint32_t pixel;
        std::memcpy(&pixel, &mData[offset], sizeof(pixel));
        // 0x11223344 becomes 0x44112233. In little-endian memory the first byte moves to the end:
        // 11 22 33 44 becomes 22 33 44 11.
        pixel = (pixel >> 8) | (pixel << 24);
        std::memcpy(&mData[offset], &pixel, sizeof(pixel));
    }
}

} // namespace shell
