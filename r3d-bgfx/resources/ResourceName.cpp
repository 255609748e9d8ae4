/*
 * Provides the hash and comparison behind the manager's name index, and the test for which
 * resources belong in it.
 */
#include "r3d-bgfx/resources/ResourceName.h"

#include "r3d-bgfx/resources/Resource.h"

namespace r3dBgfx
{

uint32_t hashCaseInsensitive(std::string_view name)
{
    uint32_t h = 5381;
    // Setting bit 0x20 turns 'A' (0x41) into 'a' (0x61), but also '[' into '{'. Such collisions
    // only share a bucket; isEqual folds letters alone and tells them apart.
    for (unsigned char c : name)
        h = h * 33u + (c | 0x20u);
    return h;
}

bool isEqual(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
    {
        unsigned char ca = static_cast<unsigned char>(a[i]);
        unsigned char cb = static_cast<unsigned char>(b[i]);
        if (ca >= 'A' && ca <= 'Z')
            ca = static_cast<unsigned char>(ca + ('a' - 'A'));
        if (cb >= 'A' && cb <= 'Z')
            cb = static_cast<unsigned char>(cb + ('a' - 'A'));
        if (ca != cb)
            return false;
    }
    return true;
}

bool useNameCache(const Resource& res)
{
    return !res.getName().empty() && !res.isAnonymous();
}

} // namespace r3dBgfx
