#pragma once

#include "Core/math/quat.h"
#include "Core/object/cPropertyWrapper.h"

namespace Tovk
{

/// A quaternion property, written and read as four floats (x, y, z, w).
class cProperty_quat : public cPropertyWrapper<quat, cProperty_float4>
{
public:
    using cPropertyWrapper::cPropertyWrapper;
};

template <> struct sPropertyKind<quat>
{
    using tProperty = cProperty_quat;
};

} // namespace Tovk
