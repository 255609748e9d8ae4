#pragma once

#include <string>

/// What the shop and the spawner know of one power-up.
struct sPowerupInfo
{
    std::string mName;
    std::string mTemplateName; ///< The actor template spawned when it is used.
    std::string mDescription;
    int mPrice = 1; ///< Gems.
};
