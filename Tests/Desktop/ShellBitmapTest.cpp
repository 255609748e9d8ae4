// The desktop's text bitmaps, drawn by Java2D in the real Java VM and read back through the shell's
// text-image call: placement across the bitmap, the colour asked (premultiplied by coverage), the
// size, bold strokes, and no bitmap for an empty text.

#include "Core/shell/Image.h"
#include "Core/shell/ShellExports.h"
#include "Support/JavaVm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace
{

using testsupport::JavaVm;

constexpr shell::eTextAlign::Enum kTopLeft = shell::eTextAlign::Enum(0x31);
constexpr shell::eTextAlign::Enum kTopRight = shell::eTextAlign::Enum(0x32);

class ShellBitmap : public ::testing::Test
{
protected:
    void SetUp() override
    {
        JavaVm::env();
        JavaVm::registerNatives(
            "com/velmoragames/shell/ShellBitmap",
            {JNINativeMethod{
                const_cast<char*>("nativeInitBitmapDC"), const_cast<char*>("(II[B)V"),
                reinterpret_cast<void*>(&Java_com_velmoragames_shell_ShellBitmap_nativeInitBitmapDC)}});
    }

    static int alpha(const shell::Image& image, int x, int y)
    {
        return image.getData()[(std::size_t(y) * std::size_t(image.getWidth()) + std::size_t(x)) * 4 + 3];
    }

    /// The leftmost and rightmost columns with ink in rows [y0, y1).
    static std::pair<int, int> inkColumns(const shell::Image& image, int y0, int y1)
    {
        int left = image.getWidth(), right = -1;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (alpha(image, x, y) > 128)
                {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return {left, right};
    }
};

TEST_F(ShellBitmap, LinesSitAcrossTheBitmapAsAsked)
{
    // A short line over a long one: the short one shows where the lines are placed.
    shell::Image left, right;
    ASSERT_TRUE(left.initWithString("I\nWWWWWW", 0, 0, kTopLeft, "", 20, 1, 1, 1));
    ASSERT_TRUE(right.initWithString("I\nWWWWWW", 0, 0, kTopRight, "", 20, 1, 1, 1));
    ASSERT_EQ(left.getWidth(), right.getWidth());
    const int firstLine = left.getHeight() / 2;
    const auto [leftStart, leftEnd] = inkColumns(left, 0, firstLine);
    const auto [rightStart, rightEnd] = inkColumns(right, 0, firstLine);
    EXPECT_LT(leftEnd, left.getWidth() / 4) << "the I at the left edge";
    EXPECT_GT(rightStart, right.getWidth() * 3 / 4) << "the I at the right edge";
}

TEST_F(ShellBitmap, TheColourIsPremultipliedByCoverage)
{
    shell::Image image;
    ASSERT_TRUE(image.initWithString("Colour", 0, 0, kTopLeft, "", 24, 1.0f, 0.5f, 0.0f));
    int inked = 0;
    for (std::size_t i = 0; i < image.getData().size(); i += 4)
    {
        const int r = image.getData()[i], g = image.getData()[i + 1], b = image.getData()[i + 2],
                  a = image.getData()[i + 3];
        if (a == 0)
            continue;
        ++inked;
        EXPECT_NEAR(r, a, 1);
        EXPECT_NEAR(g, a / 2.0, 1.5);
        EXPECT_EQ(b, 0);
    }
    EXPECT_GT(inked, 50);
}

TEST_F(ShellBitmap, TwiceTheSizeIsTwiceAsTallAndStrokesAreBold)
{
    shell::Image small, large;
    ASSERT_TRUE(small.initWithString("Hl", 0, 0, kTopLeft, "", 20, 1, 1, 1));
    ASSERT_TRUE(large.initWithString("Hl", 0, 0, kTopLeft, "", 40, 1, 1, 1));
    EXPECT_NEAR(double(large.getHeight()) / small.getHeight(), 2.0, 0.25);
    EXPECT_NEAR(double(large.getWidth()) / small.getWidth(), 2.0, 0.25);

    // The l's stem, across the middle row of the 40-point bitmap: a bold stem of the default sans
    // face is about a sixth of the size wide, a regular one a tenth (4 pixels).
    const int row = large.getHeight() / 2;
    int widest = 0, run = 0;
    for (int x = large.getWidth() / 2; x < large.getWidth(); ++x)
    {
        run = alpha(large, x, row) > 128 ? run + 1 : 0;
        widest = std::max(widest, run);
    }
    EXPECT_GE(widest, 6) << "a stroke of at least 6 pixels at 40 points";
}

TEST_F(ShellBitmap, AnEmptyTextGivesNoBitmapUnlessASizeIsAsked)
{
    shell::Image fitted, sized;
    EXPECT_FALSE(fitted.initWithString("", 0, 0, kTopLeft, "", 20, 1, 1, 1));
    ASSERT_TRUE(sized.initWithString("", 16, 8, kTopLeft, "", 20, 1, 1, 1));
    EXPECT_EQ(sized.getWidth(), 16);
    EXPECT_EQ(sized.getHeight(), 8);
    EXPECT_TRUE(
        std::all_of(sized.getData().begin(), sized.getData().end(), [](unsigned char c) { return c == 0; }));
}

} // namespace
