#pragma once

#include "Core/object/cSmartPtrBase.h"

#include <string>
#include <utility>

namespace Tovk
{

/// A counted value handed to a queued call; the queue keeps it alive while the call is scheduled.
template <class T> class cEventParam : public cSmartPtrBase
{
public:
    cEventParam() = default;
    explicit cEventParam(T value) : mValue(std::move(value)) {}

    T mValue{};
};

using cEventParamString = cEventParam<std::string>;

} // namespace Tovk
