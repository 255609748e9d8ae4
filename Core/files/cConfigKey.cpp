#include "Core/files/cConfig.h"

// The build passes the key (CMake cache variable DT_CONFIG_KEY); stores signed with one key do not
// load under another, so a release keeps the key of the one before it.
#ifndef DT_CONFIG_KEY
#error "DT_CONFIG_KEY comes from the build"
#endif

namespace Tovk
{

const char* cConfig::getBuildKey()
{
    return DT_CONFIG_KEY;
}

} // namespace Tovk
