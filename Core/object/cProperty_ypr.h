#pragma once

#include "Core/math/ypr.h"
#include "Core/object/cPropertyWrapper.h"

namespace Tovk
{

/// An orientation as three rotation angles (radians), written and read as three floats.
class cProperty_ypr : public cPropertyWrapper<ypr, cProperty_float3>
{
public:
    using cPropertyWrapper::cPropertyWrapper;
};

template <> struct sPropertyKind<ypr>
{
    using tProperty = cProperty_ypr;
};

} // namespace Tovk
