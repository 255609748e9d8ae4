#pragma once

#include "Core/object/cSingleton.h"

#include <string>
#include <vector>

namespace Tovk
{

/// The memory tracker's hooks. It keeps no figures on this platform: its entry list stays empty and
/// every operation does nothing.
class cMemory : public cSingleton<cMemory>
{
public:
    struct sEntry
    {
        std::string mName;
    };

    void checkpoint(const char* name) { (void)name; }
    void dumpToFile() {}
    void UIStep(float dt) { (void)dt; }

private:
    std::vector<sEntry> mEntries;
};

} // namespace Tovk
