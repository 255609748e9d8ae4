/*
 * Maps a ground type to a fixed dust colour with a single switch; Asphalt and Rock share one
 * entry, and unlisted values fall back to the default brown.
 */
#include "Game/Terrain/GroundDust.h"

#include "Game/Terrain/eGroundType.h"

Tovk::vec3 groundDustColour(int groundType)
{
    switch (groundType)
    {
    case eGroundType::Snow:
        return {0.75f, 0.843f, 0.98f};
    case eGroundType::Sand:
        return {0.92f, 0.55f, 0.27f};
    case eGroundType::Grass:
        return {0.69f, 0.74f, 0.188f};
    case eGroundType::Asphalt:
    case eGroundType::Rock:
        return {0.52f, 0.47f, 0.56f};
    case eGroundType::Water:
        return {0.34f, 0.58f, 0.83f};
    default:
        return {0.48f, 0.33f, 0.12f};
    }
}
