#include "Core/object/gDummyEventTarget.h"

namespace Tovk
{

// Constant-initialised, so handlers added by other objects' constructors at start-up find it ready.
constinit cSmartPtrBase gDummyEventTarget;

} // namespace Tovk
