/*
 * Checks the conversions between RGB and HSV and the growing of two box types against fixed
 * results. Hue is in degrees, saturation and value run from 0 to 1; bbox keeps a centre and half
 * size, bbox2 its two corners.
 */
#include "Core/math/bbox.h"
#include "Core/math/bbox2.h"
#include "Core/math/hsv.h"

#include "MathTestHelpers.h"

using namespace Tovk;
using namespace mathtest;

TEST(Colour, RgbToHsv)
{
    const struct
    {
        rgb in;
        hsv out;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{1, 0, 0}, {0, 1, 1}},
        {{0, 1, 0}, {120, 1, 1}},
        {{0, 0, 1}, {240, 1, 1}},
        {{1, 1, 0}, {60, 1, 1}},
        {{1, 0, 1}, {300, 1, 1}},
        {{1, 0, 0.5f}, {330, 1, 1}},
        {{0.5f, 0.5f, 0.5f}, {0, 0, 0.5f}},
        {{0.2f, 0.4f, 0.1f}, {100, 0.75f, 0.4f}}, // g largest: 2 + (0.1 − 0.2)/0.3 = 5/3 sectors
    };
    for (const auto& c : cases)
    {
        const hsv h = rgb2hsv(c.in);
        // Hue is compared in degrees, up to 360, so it gets a tolerance of its own.
        EXPECT_NEAR(h.h, c.out.h, 1e-3f) << c.in.r << "," << c.in.g << "," << c.in.b;
        EXPECT_NEAR(h.s, c.out.s, kTolerance);
        EXPECT_NEAR(h.v, c.out.v, kTolerance);
    }
}

TEST(Colour, HsvToRgb)
{
    // Saturation below 0.01 is raised to it, also when negative: value 0.5 gives 0.5 * (1 - 0.01)
    // = 0.495 for the weaker channels.
    const struct
    {
        hsv in;
        rgb out;
    } cases[] = {
        {{0, 1, 1}, {1, 0, 0}},
        {{120, 1, 1}, {0, 1, 0}},
        {{240, 1, 0.5f}, {0, 0, 0.5f}},
        {{90, 1, 1}, {0.5f, 1, 0}},            // sector 1, halfway
        {{200, 0.5f, 1}, {0.5f, 5.0f / 6, 1}}, // sector 3: q = 1 − 0.5·(1/3)
        {{330, 1, 1}, {1, 0, 0.5f}},
        {{360, 1, 1}, {1, 0, 0}},       // a full turn is hue 0
        {{0, 0, 1}, {1, 0.99f, 0.99f}}, // no saturation becomes 0.01: not quite grey
        {{120, -1, 0.5f}, {0.495f, 0.5f, 0.495f}},
    };
    for (const auto& c : cases)
    {
        const rgb r = hsv2rgb(c.in);
        EXPECT_NEAR(r.r, c.out.r, kTolerance) << c.in.h << "," << c.in.s << "," << c.in.v;
        EXPECT_NEAR(r.g, c.out.g, kTolerance);
        EXPECT_NEAR(r.b, c.out.b, kTolerance);
    }
}

TEST(Boxes, AddTakesTheUnion)
{
    bbox box(vec3(0, 0, 0), vec3(1, 1, 1));
    // In x, -1 to 1 joined with 2 to 4 gives -1 to 4: centre 1.5, half size 2.5.
    box.add(vec3(3, 0, 0.5f), vec3(1, 0.5f, 0.25f));
    expectNear(box.centre, vec3(1.5f, 0, 0));
    expectNear(box.halfSize, vec3(2.5f, 1, 1));
    box.add(vec3(0, 0, 0), vec3(0.1f, 0.1f, 0.1f)); // already inside
    expectNear(box.halfSize, vec3(2.5f, 1, 1));

    bbox2 corners(vec3(0, 0, 0), vec3(1, 1, 1));
    // One argument adds a point; the call with two adds a box by centre and half size, so (0, 0,
    // 5) with 1 reaches from 4 to 6 in z.
    corners.add(vec3(3, -2, 0.5f));
    expectNear(corners.min, vec3(0, -2, 0));
    expectNear(corners.max, vec3(3, 1, 1));
    corners.add(vec3(0, 0, 5), vec3(1, 1, 1));
    expectNear(corners.min, vec3(-1, -2, 0));
    expectNear(corners.max, vec3(3, 1, 6));
}
