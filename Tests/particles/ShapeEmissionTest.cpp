// Birth places on the emitter's shape: how many particles one event makes, where each is placed,
// which way it travels and how its quad is turned.
#include "particles/MoteParticles/CMoteEmissionShape.h"

#include "particles/Engine/CRandom.h"

#include <gtest/gtest.h>

#include <cmath>

using MoteParticles::CMoteEmissionShape;
using Shape = CMoteEmissionShape::SShape;

namespace
{

// The default of both matters just together with reverse; with reverse off no place is doubled.
Shape MakeShape(int kind, bool ordered, int along, int across, bool reverse = false, bool both = true)
{
    Shape shape;
    shape.kind = kind;
    shape.ordered = ordered;
    shape.countAlong = along;
    shape.countAcross = across;
    shape.reverseDirection = reverse;
    shape.bothDirections = both;
    return shape;
}

// The emission angle is not zero, so a result that leaves it out shows up. Position, axis and
// emission range keep their own defaults unless a test sets them.
CMoteEmissionShape::SFrame MakeFrame(float width, float height, float shapeAngle = 0.0f)
{
    CMoteEmissionShape::SFrame frame;
    frame.emissionAngle = 0.25f;
    frame.shapeWidth = width;
    frame.shapeHeight = height;
    frame.shapeAngle = shapeAngle;
    return frame;
}

} // namespace

// An ordered shape makes one particle per place, doubled when reverse and both directions are set.
// A filled ellipse of 4 x 3 gives 12, or 24 doubled; a rectangle of 3 x 2 stays at 6, and a point
// or an unordered line gives 1.
TEST(ShapeEmission, ParticlesPerEvent)
{
    struct Case
    {
        Shape shape;
        int expected;
    } cases[] = {
        {MakeShape(CMoteEmissionShape::KIND_POINT, true, 4, 3, true, true), 1},
        {MakeShape(CMoteEmissionShape::KIND_LINE, false, 4, 3), 1},
        {MakeShape(CMoteEmissionShape::KIND_LINE, true, 4, 3), 4},
        {MakeShape(CMoteEmissionShape::KIND_ELLIPSE, true, 4, 3, true, true), 8},
        {MakeShape(CMoteEmissionShape::KIND_ELLIPSE, true, 4, 3, true, false), 4},
        {MakeShape(CMoteEmissionShape::KIND_FILLED_ELLIPSE, true, 4, 3), 12},
        {MakeShape(CMoteEmissionShape::KIND_FILLED_ELLIPSE, true, 4, 3, true, true), 24},
        {MakeShape(CMoteEmissionShape::KIND_RECTANGLE, true, 3, 2, true, true), 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CMoteEmissionShape::GetNumEmitParticles(c.shape), c.expected) << c.shape.kind;
}

TEST(ShapeEmission, OrderedLineSpreadsEvenlyAcrossItsWidth)
{
    Engine::CRandom random(7);
    const Shape line = MakeShape(CMoteEmissionShape::KIND_LINE, true, 5, 1);
    const CMoteEmissionShape::SFrame frame = MakeFrame(4.0f, 0.0f);
    // The ends belong to the line, so five places leave four gaps: 4 / (5 - 1) = 1 apart, from -2
    // to 2.
    const float expectedX[] = {-2.0f, -1.0f, 0.0f, 1.0f, 2.0f};
    for (int i = 0; i < 5; ++i)
    {
        // The index alone picks the place of an ordered shape, so a caller has to run it from 0 up
        // to the number of particles per event.
        const auto place = CMoteEmissionShape::CreateParticle(line, frame, {}, i, random);
        EXPECT_FLOAT_EQ(place.position[0], expectedX[i]);
        EXPECT_EQ(place.position[1], 0.0f);
        EXPECT_EQ(place.position[2], 0.0f);
        // No spread: the emission angle plus the truncated quarter turn, along the line's normal.
        EXPECT_FLOAT_EQ(place.angle, 0.25f + 1.57075f);
        EXPECT_FLOAT_EQ(place.direction[0], std::cos(0.25f + 1.57075f));
        EXPECT_FLOAT_EQ(place.direction[1], std::sin(0.25f + 1.57075f));
    }
}

TEST(ShapeEmission, LineFollowsShapeAngleAndAxisFromThePosition)
{
    Engine::CRandom random(7);
    // A quarter turn as a float is not exact, so its cosine is not quite 0, and the positions are
    // compared with a tolerance.
    CMoteEmissionShape::SFrame frame = MakeFrame(2.0f, 0.0f, 1.5707963f);
    frame.position[0] = 10.0f;
    frame.position[1] = 20.0f;
    frame.position[2] = 30.0f;
    // Tilts the line out of the plane: a step of s along it also moves s x 0.5 along z.
    frame.axis[2] = 0.5f;
    const Shape line = MakeShape(CMoteEmissionShape::KIND_LINE, true, 3, 1);
    const auto first = CMoteEmissionShape::CreateParticle(line, frame, {}, 0, random);
    // s = -1 turned a quarter: along -y, and the axis's z share moves it along z.
    EXPECT_NEAR(first.position[0], 10.0f, 1e-5f);
    EXPECT_NEAR(first.position[1], 19.0f, 1e-5f);
    EXPECT_NEAR(first.position[2], 29.5f, 1e-5f);
}

TEST(ShapeEmission, OrderedRectangleFillsRowsInTheXyPlane)
{
    Engine::CRandom random(3);
    // Reverse is set without both directions, the setting that would flip a line.
    const Shape rectangle = MakeShape(CMoteEmissionShape::KIND_RECTANGLE, true, 3, 2, true, false);
    const CMoteEmissionShape::SFrame frame = MakeFrame(2.0f, 4.0f);
    // The index runs along a row first: index 4 is column 4 % 3 = 1 and row 4 / 3 = 1, which is
    // (0, 2).
    const float expected[6][2] = {{-1, -2}, {0, -2}, {1, -2}, {-1, 2}, {0, 2}, {1, 2}};
    for (int i = 0; i < 6; ++i)
    {
        const auto place = CMoteEmissionShape::CreateParticle(rectangle, frame, {}, i, random);
        EXPECT_FLOAT_EQ(place.position[0], expected[i][0]) << i;
        EXPECT_FLOAT_EQ(place.position[1], expected[i][1]) << i;
        EXPECT_EQ(place.position[2], 0.0f);
        // Rectangles never flip, even with reverse direction set.
        EXPECT_GT(place.direction[1], 0.0f);
    }
}

// Neighbouring indices share a place: 0 and 1 sit at the left end, 2 and 3 at the right, and the
// odd one of each pair travels the opposite way.
TEST(ShapeEmission, BothDirectionsPairsEachPlaceWithItsReverse)
{
    Engine::CRandom random(5);
    const Shape line = MakeShape(CMoteEmissionShape::KIND_LINE, true, 2, 1, true, true);
    const CMoteEmissionShape::SFrame frame = MakeFrame(2.0f, 0.0f);
    // 2 places x 2 directions; the array below has room for exactly this many.
    ASSERT_EQ(CMoteEmissionShape::GetNumEmitParticles(line), 4);
    CMoteEmissionShape::SBirthPlace places[4];
    for (int i = 0; i < 4; ++i)
        places[i] = CMoteEmissionShape::CreateParticle(line, frame, {}, i, random);
    for (int pair = 0; pair < 2; ++pair)
    {
        const auto& forward = places[2 * pair];
        const auto& backward = places[2 * pair + 1];
        EXPECT_FLOAT_EQ(forward.position[0], pair == 0 ? -1.0f : 1.0f);
        EXPECT_EQ(backward.position[0], forward.position[0]);
        EXPECT_FLOAT_EQ(backward.direction[0], -forward.direction[0]);
        EXPECT_FLOAT_EQ(backward.direction[1], -forward.direction[1]);
        EXPECT_FLOAT_EQ(forward.direction[1], std::sin(0.25f + 1.57075f));
    }
    // Reverse direction alone always flips.
    const Shape reversed = MakeShape(CMoteEmissionShape::KIND_LINE, true, 2, 1, true, false);
    // Index 0 travels forward when both directions are set; here it must already be reversed.
    const auto flipped = CMoteEmissionShape::CreateParticle(reversed, frame, {}, 0, random);
    EXPECT_FLOAT_EQ(flipped.direction[1], -std::sin(0.25f + 1.57075f));
}

TEST(ShapeEmission, RotationModes)
{
    Engine::CRandom random(11);
    const Shape point = MakeShape(CMoteEmissionShape::KIND_POINT, false, 1, 1);
    const CMoteEmissionShape::SFrame frame = MakeFrame(0.0f, 0.0f);
    CMoteEmissionShape::SLayerInput layer;
    // Given in degrees, while the resulting angles are in radians: 90 becomes 1.570797.
    layer.rotationOffset = 90.0f;
    // The offset is added to the emission angle.
    layer.rotationMode = CMoteEmissionShape::ROTATION_ALONG_SHAPE;
    EXPECT_FLOAT_EQ(CMoteEmissionShape::CreateParticle(point, frame, layer, 0, random).angle,
                    0.25f + 1.570797f);
    // The quad takes the offset alone, so its angle no longer tells the way the particle travels.
    layer.rotationMode = CMoteEmissionShape::ROTATION_FIXED;
    const auto fixed = CMoteEmissionShape::CreateParticle(point, frame, layer, 0, random);
    EXPECT_FLOAT_EQ(fixed.angle, 1.570797f);
    EXPECT_FLOAT_EQ(fixed.direction[0], std::cos(0.25f)); // the direction keeps the emission angle
    // The results differ from draw to draw, so just the limits of one full turn are checked.
    layer.rotationMode = CMoteEmissionShape::ROTATION_RANDOM;
    for (int i = 0; i < 50; ++i)
    {
        const float angle = CMoteEmissionShape::CreateParticle(point, frame, layer, 0, random).angle;
        EXPECT_GE(angle, 0.0f);
        EXPECT_LE(angle, 6.2831855f);
    }
}

TEST(ShapeEmission, SpreadStaysWithinHalfTheRange)
{
    Engine::CRandom random(13);
    CMoteEmissionShape::SFrame frame = MakeFrame(0.0f, 0.0f);
    // The range is centred on the emission angle: 0.25 - 0.5 to 0.25 + 0.5, which is -0.25 to
    // 0.75.
    frame.emissionRange = 1.0f;
    // Both start outside the possible angles, so the first draw replaces them.
    float lowest = 10.0f, highest = -10.0f;
    // A quarter of the range lies below 0 and a quarter above 0.5, so 400 draws are plenty to
    // reach both.
    for (int i = 0; i < 400; ++i)
    {
        const float angle =
            CMoteEmissionShape::CreateParticle(MakeShape(0, false, 1, 1), frame, {}, 0, random).angle;
        lowest = std::min(lowest, angle);
        highest = std::max(highest, angle);
    }
    EXPECT_GE(lowest, 0.25f - 0.5f);
    EXPECT_LE(highest, 0.25f + 0.5f);
    EXPECT_LT(lowest, 0.0f); // both halves are reached
    EXPECT_GT(highest, 0.5f);
}

TEST(ShapeEmission, VolumeConeAndEllipsePlane)
{
    Engine::CRandom random(17);
    Shape point = MakeShape(CMoteEmissionShape::KIND_POINT, false, 1, 1);
    // Makes the direction three-dimensional: q tilts it away from the plane, with -cos(q) as z and
    // sin(q) shortening the part in the plane.
    point.volume = true;
    const auto straight = CMoteEmissionShape::CreateParticle(point, MakeFrame(0, 0), {}, 0, random);
    // q = 3.1415: almost exactly along +z.
    EXPECT_FLOAT_EQ(straight.direction[2], -std::cos(3.1415f));
    // sin(3.1415) is about 0.00009, so x is tiny and an absolute tolerance suits it better than a
    // relative one.
    EXPECT_NEAR(straight.direction[0], std::cos(0.25f) * std::sin(3.1415f), 1e-7f);

    // A cone given the wrong way round is swapped; q then lies in [pi - 1, pi - 0.5].
    CMoteEmissionShape::SLayerInput cone;
    cone.coneMinimum = 1.0f;
    cone.coneMaximum = 0.5f;
    for (int i = 0; i < 50; ++i)
    {
        const float z =
            CMoteEmissionShape::CreateParticle(point, MakeFrame(0, 0), cone, 0, random).direction[2];
        // In numbers z lies between about 0.54 and 0.88; the small margin covers rounding at the
        // ends.
        EXPECT_GE(z, -std::cos(3.1415f - 1.0f) - 1e-6f);
        EXPECT_LE(z, -std::cos(3.1415f - 0.5f) + 1e-6f);
    }

    // Ordered filled ellipse, 4 along and 2 across: index 5 is on the outer ring at u = 1.25.
    const Shape ellipse = MakeShape(CMoteEmissionShape::KIND_FILLED_ELLIPSE, true, 4, 2);
    // Half of each size is the radius: 2 along x and 1 along z. The ellipse lies in the xz plane,
    // so y stays at the frame's 3.
    CMoteEmissionShape::SFrame frame = MakeFrame(4.0f, 2.0f);
    frame.position[1] = 3.0f;
    const auto place = CMoteEmissionShape::CreateParticle(ellipse, frame, {}, 5, random);
    // Here u is 5 / 4 and is not brought back below 1, so the expected angle also holds more than
    // a full turn.
    const float b = 1.25f * 6.283f;
    EXPECT_FLOAT_EQ(place.position[0], std::cos(b) * 2.0f);
    EXPECT_EQ(place.position[1], 3.0f);
    EXPECT_FLOAT_EQ(place.position[2], std::sin(b) * 1.0f);
    EXPECT_FLOAT_EQ(place.angle, 0.25f + b);
    // Index 1 on the inner ring: radius scaled by sqrt(1 / 2).
    const auto inner = CMoteEmissionShape::CreateParticle(ellipse, frame, {}, 1, random);
    // The square root spaces the rings so that each covers an equal area; evenly spaced radii
    // would crowd the middle.
    EXPECT_NEAR(inner.position[0], std::cos(0.25f * 6.283f) * 2.0f * std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(inner.position[2], std::sin(0.25f * 6.283f) * std::sqrt(0.5f), 1e-6f);
}
