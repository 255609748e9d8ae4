#pragma once

#include "Core/math/vec3.h"
#include "Core/object/cPropertyWrapper.h"

namespace Tovk
{

/// A vec3 property, written and read as three floats.
class cProperty_vec3 : public cPropertyWrapper<vec3, cProperty_float3>
{
public:
    using cPropertyWrapper::cPropertyWrapper;
};

template <> struct sPropertyKind<vec3>
{
    using tProperty = cProperty_vec3;
};

} // namespace Tovk
