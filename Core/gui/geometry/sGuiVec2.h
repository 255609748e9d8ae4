#pragma once

namespace Tovk
{

/// A point or size in GUI space, in pixels (origin at the bottom left of the window, y up).
struct sGuiVec2
{
    float x = 0.0f;
    float y = 0.0f;

    float length() const;
    float distance(const sGuiVec2& other) const;
    float distanceSquared(const sGuiVec2& other) const;
    /// Scales the vector to length 1 and returns its old length; a vector too short to have a
    /// direction (squared length at most 1e-6) is left as it is and gives 0.
    float normalize();
    /// Moves each component towards 0 by `amount`, stopping at 0.
    void dampen(float amount);

    friend sGuiVec2 operator+(const sGuiVec2& a, const sGuiVec2& b) { return {a.x + b.x, a.y + b.y}; }
    friend sGuiVec2 operator-(const sGuiVec2& a, const sGuiVec2& b) { return {a.x - b.x, a.y - b.y}; }
    friend sGuiVec2 operator*(const sGuiVec2& a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(const sGuiVec2& a, const sGuiVec2& b) { return a.x == b.x && a.y == b.y; }
    friend bool operator!=(const sGuiVec2& a, const sGuiVec2& b) { return !(a == b); }
};

} // namespace Tovk
