#pragma once

#include <cstddef>
#include <vector>

namespace shell
{

/// The text bitmap the Java side renders: it arrives through nativeInitBitmapDC while
/// shell::Image waits in its call to Java, on the same thread.
class BitmapDC
{
public:
    static constexpr int kBytesPerPixel = 4;

    static BitmapDC& shared();

    /// Keeps width × height RGBA pixels; false (and nothing kept) when the sizes do not fit the data.
    bool store(int width, int height, const unsigned char* pixels, size_t size);
    /// Forgets the last bitmap, so that a call that delivers none is seen.
    void clear();
    bool hasData() const { return !mData.empty(); }
    int getWidth() const { return mWidth; }
    int getHeight() const { return mHeight; }
    /// Hands the pixels over; the bitmap is empty afterwards.
    std::vector<unsigned char> takeData();

private:
    int mWidth = 0;
    int mHeight = 0;
    std::vector<unsigned char> mData;
};

} // namespace shell
