#pragma once

#include "r3d-bgfx/math/Matrix4f.h"

#include <string>

namespace r3dBgfx
{

/// What the animation controller needs of a node it animates: its name (matched against the
/// animation's entity names), its animatable parent and its relative transform to overwrite.
/// The model's mesh and joint nodes implement it.
class IAnimatableNode
{
public:
    virtual ~IAnimatableNode() = default;

    virtual const std::string& getANName() = 0;
    /// The parent node, or null when the parent is the model itself.
    virtual IAnimatableNode* getANParent() = 0;
    virtual Matrix4f& getANRelTransRef() = 0;
};

} // namespace r3dBgfx
