// Environment files and the names levels give them come from outside: any bytes parse or are
// refused without a fault, what parses gives finite fog and colours within 0..1, and a name the
// check lets through never climbs out of the environments folder.

#include "Game/Level/Environment/cEnvironmentCache.h"
#include "Game/Level/Environment/sEnvironmentParams.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{

void trapUnless(bool condition)
{
    if (!condition)
        __builtin_trap();
}

bool inUnitRange(const Tovk::rgb& c)
{
    return c.r >= 0.0f && c.r <= 1.0f && c.g >= 0.0f && c.g <= 1.0f && c.b >= 0.0f && c.b <= 1.0f;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Exactly the input's bytes, so that a read past the end is caught.
    std::vector<char> text(data, data + size);
    sEnvironmentParams env;
    if (env.parse(text.data(), unsigned(text.size())))
    {
        const float density = env.getFogDensity(false);
        trapUnless(std::isfinite(density) && density >= 0.0f);
        trapUnless(env.getFogDensity(true) == 0.0f);
        for (const Tovk::rgb& c : {env.mSunColor, env.mSunBackColor, env.mFogColor, env.mAmbientBottomColor,
                                   env.mAmbientTopColor, env.mMinimapWaterColor})
            trapUnless(inUnitRange(c));
    }

    const std::string name(reinterpret_cast<const char*>(data),
                           strnlen(reinterpret_cast<const char*>(data), size));
    if (cEnvironmentCache::isSafeName(name.c_str(), cEnvironmentCache::kMaxPath))
    {
        trapUnless(name.size() < cEnvironmentCache::kMaxPath);
        trapUnless(name[0] != '/' && name[0] != '\\');
        std::string normalised = name;
        for (char& c : normalised)
            c = c == '\\' ? '/' : c;
        normalised = "/" + normalised + "/";
        trapUnless(normalised.find("/../") == std::string::npos);
    }
    return 0;
}
