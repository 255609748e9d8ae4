/*
 * Works out where a particle starts, which way it flies and how its quad is turned.
 * GetNumEmitParticles gives the number of particles in one event, and CreateParticle takes an
 * index below that number. One angle runs through the helpers: it starts as the spread emission
 * angle, PlaceOnShape turns it to suit the shape, and ChooseRotation and ChooseDirection read the
 * result. Nothing is kept between calls except the state of the random generator.
 */
#include "particles/MoteParticles/CMoteEmissionShape.h"

#include "particles/Engine/CRandom.h"

#include <cmath>
#include <utility>

namespace MoteParticles
{

namespace
{

// The effects were tuned with these truncated values, so they stay truncated.
constexpr float kQuarterTurn = 1.57075f;
constexpr float kFullTurn = 6.283f;
constexpr float kHalfTurn = 3.1415f;
constexpr float kDegreesToRadians = 0.0174533f;

/// The ordered place of `index` among `count` spread from 0 to 1, or 0 when there is only one.
float OrderedSpan(int index, int count)
{
    // Both ends are reached: 5 places give 0, 0.25, 0.5, 0.75 and 1. A single place would divide
    // by zero, so it gets 0, which is one end of the span and not its middle.
    return count == 1 ? 0.0f : static_cast<float>(index) / static_cast<float>(count - 1);
}

} // namespace

int CMoteEmissionShape::GetNumEmitParticles(const SShape& shape)
{
    if (shape.kind == KIND_POINT || !shape.ordered)
        return 1;
    int count = 1;
    if (shape.kind == KIND_LINE || shape.kind == KIND_ELLIPSE)
        count = shape.countAlong;
    else if (shape.kind == KIND_FILLED_ELLIPSE || shape.kind == KIND_RECTANGLE)
        count = shape.countAlong * shape.countAcross;
    // Must agree with ChooseFlip, which halves the index under the same conditions. With both
    // flags set, a filled ellipse of 8 by 3 gives 48.
    if (shape.kind != KIND_RECTANGLE && shape.reverseDirection && shape.bothDirections)
        count *= 2;
    return count;
}

CMoteEmissionShape::SBirthPlace CMoteEmissionShape::CreateParticle(const SShape& shape, const SFrame& frame,
                                                                   const SLayerInput& layer, int index,
                                                                   Engine::CRandom& random)
{
    SBirthPlace place;
    float angle = frame.emissionAngle + random.GetFloatRand11() * frame.emissionRange * 0.5f;
    // Must come before PlaceOnShape: it halves index when two particles share a place.
    const bool flipped = ChooseFlip(shape, index, random);
    PlaceOnShape(shape, frame, index, random, place, angle);
    // Takes the angle before any flip, so reversing the direction does not turn the quad.
    place.angle = ChooseRotation(layer, angle, random);
    ChooseDirection(shape, layer, angle, flipped, random, place);
    return place;
}

bool CMoteEmissionShape::ChooseFlip(const SShape& shape, int& index, Engine::CRandom& random)
{
    if (shape.kind == KIND_POINT || shape.kind == KIND_RECTANGLE || !shape.reverseDirection)
        return false;
    if (!shape.bothDirections)
        return true;
    if (!shape.ordered)
        return random.GetFloatRand01() < 0.5f;
    // Ordered: the two particles of one place follow each other, the odd one flipped.
    const bool odd = (index & 1) != 0;
    // Index 6 becomes place 3 unflipped, index 7 the same place flipped.
    index /= 2;
    return odd;
}

void CMoteEmissionShape::PlaceOnShape(const SShape& shape, const SFrame& frame, int index,
                                      Engine::CRandom& random, SBirthPlace& place, float& angle)
{
    const float* p = frame.position;
    const float cosA = std::cos(frame.shapeAngle);
    const float sinA = std::sin(frame.shapeAngle);
    place.position[0] = p[0];
    place.position[1] = p[1];
    place.position[2] = p[2];
    switch (shape.kind)
    {
    case KIND_LINE:
    {
        const float u = shape.ordered ? OrderedSpan(index, shape.countAlong) : random.GetFloatRand01();
        const float s = frame.shapeWidth * (u - 0.5f);
        const float* a = frame.axis;
        place.position[0] = p[0] + a[0] * s * cosA - a[1] * s * sinA;
        place.position[1] = p[1] + a[0] * s * sinA + a[1] * s * cosA;
        place.position[2] = p[2] + s * a[2];
        // With the default axis, the quarter turn makes an emission angle of 0 point across the
        // line, not along it.
        angle += frame.shapeAngle + kQuarterTurn;
        break;
    }
    case KIND_ELLIPSE:
    case KIND_FILLED_ELLIPSE:
    {
        // Later rings of an ordered ellipse repeat the angles of the first.
        const float u = shape.ordered ? static_cast<float>(index) / static_cast<float>(shape.countAlong)
                                      : random.GetFloatRand01();
        float rx = frame.shapeWidth * 0.5f;
        float ry = frame.shapeHeight * 0.5f;
        if (shape.kind == KIND_FILLED_ELLIPSE)
        {
            const float v = shape.ordered ? static_cast<float>(index / shape.countAlong + 1) /
                                                static_cast<float>(shape.countAcross)
                                          : random.GetFloatRand01();
            // The square root evens out the density over the area. With 4 rings, v runs from 0.25
            // to 1 and the first ring lies at half the radius; the + 1 above keeps it off the
            // centre.
            rx *= std::sqrt(v);
            ry *= std::sqrt(v);
        }
        // Ordered places divide by the count, not by one less, since 0 and a full turn are the
        // same point: 4 particles sit at 0, 0.25, 0.5 and 0.75 of a turn.
        const float b = u * kFullTurn;
        place.position[0] = p[0] + std::cos(b) * rx * cosA - std::sin(b) * ry * sinA;
        place.position[2] = p[2] + std::cos(b) * rx * sinA + std::sin(b) * ry * cosA;
        angle += b + frame.shapeAngle;
        break;
    }
    case KIND_RECTANGLE:
    {
        float u = 0.0f;
        float v = 0.0f;
        if (shape.ordered)
        {
            // Places run along first: with 4 along and 3 across, index 9 is row 2, column 1, so u
            // is 1/3 and v is 1.
            const int row = index / shape.countAlong;
            u = OrderedSpan(index - row * shape.countAlong, shape.countAlong);
            v = OrderedSpan(row, shape.countAcross);
        }
        else
        {
            u = random.GetFloatRand01();
            v = random.GetFloatRand01();
        }
        const float du = (u - 0.5f) * frame.shapeWidth;
        const float dv = (v - 0.5f) * frame.shapeHeight;
        place.position[0] = p[0] + du * cosA - dv * sinA;
        place.position[1] = p[1] + du * sinA + dv * cosA;
        angle += frame.shapeAngle + kQuarterTurn;
        break;
    }
    default:
        break;
    }
}

float CMoteEmissionShape::ChooseRotation(const SLayerInput& layer, float angle, Engine::CRandom& random)
{
    if (layer.rotationMode == ROTATION_ALONG_SHAPE)
        return angle + layer.rotationOffset * kDegreesToRadians;
    if (layer.rotationMode == ROTATION_FIXED)
        return layer.rotationOffset * kDegreesToRadians;
    return random.GetFloatRandAngle();
}

void CMoteEmissionShape::ChooseDirection(const SShape& shape, const SLayerInput& layer, float angle,
                                         bool flipped, Engine::CRandom& random, SBirthPlace& place)
{
    float* d = place.direction;
    if (shape.volume)
    {
        float lo = layer.coneMinimum;
        float hi = layer.coneMaximum;
        if (hi < lo)
            std::swap(lo, hi);
        // Half a turn minus the cone angle keeps the sine and negates the cosine, so d[2] ends as
        // the cosine of the cone angle: 0 gives about (0, 0, 1), and a quarter turn stays in the
        // x-y plane. The vector has length 1.
        const float q = kHalfTurn - (lo + (hi - lo) * random.GetFloatRand01());
        d[0] = std::cos(angle) * std::sin(q);
        d[1] = std::sin(angle) * std::sin(q);
        d[2] = -std::cos(q);
    }
    else
    {
        d[0] = std::cos(angle);
        d[1] = std::sin(angle);
        d[2] = 0.0f;
    }
    if (flipped)
        for (int i = 0; i < 3; ++i)
            d[i] = -d[i];
}

} // namespace MoteParticles
