#pragma once

#include "Core/gui/geometry/sGuiVec2.h"
#include "Core/object/cPropertyWrapper.h"

namespace Tovk
{

/// A GUI point or size property, written and read as two floats.
class cProperty_sGuiVec2 : public cPropertyWrapper<sGuiVec2, cProperty_float2>
{
public:
    using cPropertyWrapper::cPropertyWrapper;
};

template <> struct sPropertyKind<sGuiVec2>
{
    using tProperty = cProperty_sGuiVec2;
};

} // namespace Tovk
