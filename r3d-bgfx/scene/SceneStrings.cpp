/*
 * Defines the shared empty strings and the fixed-size string pool.
 */
#include "r3d-bgfx/scene/SceneStrings.h"

namespace r3dBgfx
{

const char* const emptyCString = "";
const std::string emptyString(emptyCString);
std::string strPool[kStrPoolSize];

} // namespace r3dBgfx
