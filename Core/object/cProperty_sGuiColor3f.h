#pragma once

#include "Core/gui/geometry/sGuiColor3f.h"
#include "Core/object/cPropertyWrapper.h"

namespace Tovk
{

/// A GUI colour property (r, g, b), written and read as three floats.
class cProperty_sGuiColor3f : public cPropertyWrapper<sGuiColor3f, cProperty_float3>
{
public:
    using cPropertyWrapper::cPropertyWrapper;
};

template <> struct sPropertyKind<sGuiColor3f>
{
    using tProperty = cProperty_sGuiColor3f;
};

} // namespace Tovk
