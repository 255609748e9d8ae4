#pragma once

/// The terrain's sun shadow factor at one place, kept by an actor that asks for it each frame: one
/// that stands still asks for the same place again, of the same sun maps.
struct sSunShadowSample
{
    unsigned version = 0; ///< The sun maps' version it was sampled from; 0 none.
    float x = 0.0f;
    float z = 0.0f;
    float factor = 1.0f;
};
