/*
 * Carries a bitmap from Java to native code through one shared object: the JNI function copies the
 * Java array in with store(), and takeData() moves the pixels out. No lock guards the object, so
 * both sides must run on the same thread.
 */
#include "Core/shell/BitmapDC.h"

#include "Core/shell/ShellExports.h"

#include <cstdint>

namespace shell
{

BitmapDC& BitmapDC::shared()
{
    static BitmapDC sBitmap;
    return sBitmap;
}

bool BitmapDC::store(int width, int height, const unsigned char* pixels, size_t size)
{
    clear();
    if (width <= 0 || height <= 0 || !pixels)
        return false;
    // 64 bits hold this product for any two positive ints, where 32 would wrap: 40000 × 40000 × 4
    // is 6,400,000,000.
    const uint64_t needed = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * kBytesPerPixel;
    if (needed > size)
        return false;
    mWidth = width;
    mHeight = height;
    mData.assign(pixels, pixels + needed);
    return true;
}

void BitmapDC::clear()
{
    mWidth = 0;
    mHeight = 0;
    mData.clear();
}

std::vector<unsigned char> BitmapDC::takeData()
{
    std::vector<unsigned char> data;
    // The swap moves the buffer without a copy. mWidth and mHeight keep their values until the
    // next store() or clear().
    data.swap(mData);
    return data;
}

} // namespace shell

extern "C"
{

    JNIEXPORT void JNICALL Java_com_velmoragames_shell_ShellBitmap_nativeInitBitmapDC(JNIEnv* env, jclass,
                                                                                      jint width, jint height,
                                                                                      jbyteArray pixels)
    {
        if (!pixels)
        {
            shell::BitmapDC::shared().clear();
            return;
        }
        // The array's own length bounds the copy: the sizes come from Java and may not match it.
        const jsize length = env->GetArrayLength(pixels);
        jbyte* bytes = env->GetByteArrayElements(pixels, nullptr);
        if (!bytes)
        {
            // A null comes with a pending Java exception, which would otherwise be thrown in the
            // Java caller on return.
            env->ExceptionClear();
            shell::BitmapDC::shared().clear();
            return;
        }
        shell::BitmapDC::shared().store(width, height, reinterpret_cast<const unsigned char*>(bytes),
                                        static_cast<size_t>(length));
        // The bytes were only read, so JNI_ABORT frees them without copying anything back.
        env->ReleaseByteArrayElements(pixels, bytes, JNI_ABORT);
    }

} // extern "C"
