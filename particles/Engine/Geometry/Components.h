#pragma once
// The components of a small float array in and out one by one, for the setters and getters of
// vectors and colours that the emitters keep as arrays.

namespace Engine::Geometry
{

inline void StoreComponents(float (&to)[3], float x, float y, float z)
{
    to[0] = x;
    to[1] = y;
    to[2] = z;
}

inline void LoadComponents(const float (&from)[3], float& x, float& y, float& z)
{
    x = from[0];
    y = from[1];
    z = from[2];
}

inline void StoreComponents(float (&to)[4], float x, float y, float z, float w)
{
    to[0] = x;
    to[1] = y;
    to[2] = z;
    to[3] = w;
}

inline void LoadComponents(const float (&from)[4], float& x, float& y, float& z, float& w)
{
    x = from[0];
    y = from[1];
    z = from[2];
    w = from[3];
}

} // namespace Engine::Geometry
