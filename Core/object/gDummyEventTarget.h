#pragma once

#include "Core/object/cSmartPtrBase.h"

namespace Tovk
{

/// The owner of every event handler and queued call that has no owner of its own (the non-managed
/// ones). It is never released, so such entries stay alive until they are removed.
extern cSmartPtrBase gDummyEventTarget;

} // namespace Tovk
