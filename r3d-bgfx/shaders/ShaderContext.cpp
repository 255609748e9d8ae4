/*
 * Maps render-pass names to small ids that stay the same for the process, because names are only
 * ever appended here.
 */
#include "r3d-bgfx/shaders/ShaderContext.h"

#include <algorithm>

namespace r3dBgfx
{

std::vector<std::string> ShaderContext::contextIDs;

int ShaderContext::getID(const std::string& name)
{
    // Index 0 is filled first, so no real name can get the id 0.
    if (contextIDs.empty())
        contextIDs.emplace_back();
    if (name.empty())
        return 0;
    auto it = std::find(contextIDs.begin() + 1, contextIDs.end(), name);
    if (it != contextIDs.end())
        return int(it - contextIDs.begin());
    contextIDs.push_back(name);
    return int(contextIDs.size() - 1);
}

} // namespace r3dBgfx
