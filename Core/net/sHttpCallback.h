#pragma once

#include "Core/object/cWeakPtrBase.h"
#include "Core/object/weak_ptr.h"
#include "Platform/FastDelegate.h"

#include <string>

namespace Tovk
{

/// Completion of a download: the URL, the bytes and their count (null and 0 when it failed).
using HttpCallbackDelegate = fastdelegate::FastDelegate3<const char*, const void*, unsigned>;

/// One pending download; the slot is free while its delegate is empty.
struct sHttpCallback
{
    std::string url;
    HttpCallbackDelegate callback;
    weak_ptr<cWeakPtrBase> owner; ///< The delegate is skipped once its owner has died.
};

} // namespace Tovk
