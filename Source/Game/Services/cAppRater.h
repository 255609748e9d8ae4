#pragma once

#include "Core/object/cSingleton.h"

#include <string>

/// Sends the player to the game's store page.
class cAppRater : public cSingleton<cAppRater>
{
public:
    explicit cAppRater(const char* storeLink) : mStoreLink(storeLink ? storeLink : "") {}

    void rateNow();
    void userEvent();
    const std::string& getStoreLink() const { return mStoreLink; }

private:
    std::string mStoreLink;
};
