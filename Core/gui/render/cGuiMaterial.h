#pragma once

#include "Core/gui/resources/cGuiResource.h"

namespace Tovk
{

/// How the GUI draws: a blend state and shaders, loaded from a material file (.gmt).
class cGuiMaterial : public cGuiResource
{
public:
    explicit cGuiMaterial(const char* name) : cGuiResource(name, eGuiResourceType::Material) {}

    /// Whether the material has a program to draw with.
    virtual bool isValid() const = 0;
};

} // namespace Tovk
