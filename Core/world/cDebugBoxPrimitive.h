#pragma once

#include "Core/math/vec3.h"

namespace Tovk
{

class cRenderNodeModel;
class cRenderWorld;

/// A wire box of a given size in a render world, drawn in a fixed blue; shows box collision shapes.
class cDebugBoxPrimitive
{
public:
    /// Colour of the wire: 67/255, 50/255, 1, alpha 0.
    static constexpr float kColour[4] = {0.2627451f, 0.19607843f, 1.0f, 0.0f};
    static constexpr const char* kColourUniform = "diffuseColor";

    cDebugBoxPrimitive(const vec3& size, cRenderWorld* world);
    ~cDebugBoxPrimitive();
    cDebugBoxPrimitive(const cDebugBoxPrimitive&) = delete;
    cDebugBoxPrimitive& operator=(const cDebugBoxPrimitive&) = delete;

    const vec3& getSize() const { return mSize; }
    cRenderNodeModel* getNode() const { return mNode; }

private:
    vec3 mSize;
    cRenderNodeModel* mNode = nullptr; ///< Owned.
};

} // namespace Tovk
