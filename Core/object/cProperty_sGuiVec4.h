#pragma once

#include "Core/gui/geometry/sGuiVec4.h"
#include "Core/object/cPropertyWrapper.h"

namespace Tovk
{

/// A property of four GUI values, written and read as four floats.
class cProperty_sGuiVec4 : public cPropertyWrapper<sGuiVec4, cProperty_float4>
{
public:
    using cPropertyWrapper::cPropertyWrapper;
};

template <> struct sPropertyKind<sGuiVec4>
{
    using tProperty = cProperty_sGuiVec4;
};

} // namespace Tovk
