#pragma once

// What the fuzz targets over the save game share: a fixed clock and the blob a progress writes.
#include "Core/files/cChunkWriter.h"
#include "Game/Data/cUserData.h"
#include "Game/Data/cUserDataServices.h"

#include <cstdint>
#include <vector>

namespace userdatafuzz
{

/// A fixed clock, so that every load stamps the same time on what its blob lacks.
class FixedClock : public cUserDataServices
{
public:
    int getUnixTime() override { return 1700000000; }
    const char* getCurrentStateName() override { return ""; }
    bool isWideScreen() override { return false; }
};

inline void trapUnless(bool condition)
{
    if (!condition)
        __builtin_trap();
}

inline std::vector<uint8_t> written(const cUserData& user)
{
    Tovk::cChunkWriter writer;
    user.writeBlob(writer);
    const uint8_t* data = static_cast<const uint8_t*>(writer.getData());
    trapUnless(data != nullptr);
    return std::vector<uint8_t>(data, data + writer.getDataSize());
}

} // namespace userdatafuzz
