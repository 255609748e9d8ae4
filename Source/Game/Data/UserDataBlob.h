#pragma once

#include "Core/files/ChunkId.h"
#include "Core/files/cChunkReader.h"

#include <algorithm>
#include <cstdint>

/// The layout of the progress blob that the settings store and the cloud both keep: a version, then
/// one chunk per kind of progress. Shared by the code that writes it, reads it back and merges a
/// cloud copy into it.
namespace userdatablob
{

using Tovk::chunkId;

constexpr int kVersion = 0;
constexpr unsigned kCloud = chunkId("CLOU");
constexpr unsigned kRoam = chunkId("ROAM");
constexpr unsigned kChallenges = chunkId("CHAL");
constexpr unsigned kVehicles = chunkId("VEHC");
constexpr unsigned kWeapons = chunkId("WEAP");
constexpr unsigned kPowerups = chunkId("PWUP");
constexpr unsigned kPassive = chunkId("PASS");
constexpr unsigned kCurrencies = chunkId("CURR");
constexpr unsigned kChests = chunkId("CHST");
constexpr unsigned kControls = chunkId("CTRL");
constexpr unsigned kUnits = chunkId("UNIT");
constexpr unsigned kAdConsent = chunkId("ADSC");
constexpr unsigned kTutorial = chunkId("TUTO");

// The least bytes one record of each list takes; a stored count is never believed beyond what the
// chunk could hold, so a damaged count cannot make the loader build millions of empty records.
constexpr unsigned kMapRecordBytes = 16; ///< Id, new, progress, actor count.
constexpr unsigned kChallengeRecordBytes = 20;
constexpr unsigned kVehicleRecordBytes = 12;
constexpr unsigned kWeaponRecordBytes = 8;
constexpr unsigned kChestRecordBytes = 8;
constexpr unsigned kIntBytes = 4;

inline int boundedCount(int stored, const Tovk::cChunkReader& reader, unsigned recordBytes)
{
    if (stored <= 0)
        return 0;
    return static_cast<int>(
        std::min<unsigned>(static_cast<unsigned>(stored), reader.getChunkRemaining() / recordBytes));
}

/// The stored times are 64-bit; the progress keeps Unix seconds in 32 bits.
inline int readTime(Tovk::cChunkReader& reader)
{
    return static_cast<int>(static_cast<uint32_t>(reader.readUInt64(0)));
}

/// Reads the version, then calls `visit(id, reader)` inside each chunk in turn; a visit that returns
/// false stops the walk there. Returns whether the walk went through to the end.
template <class Visit> bool forEachChunk(Tovk::cChunkReader& reader, Visit visit)
{
    reader.readInt32(kVersion);
    unsigned id = 0;
    while (reader.readChunkBegin(&id, nullptr))
    {
        if (!visit(id, reader))
            return false;
        reader.readChunkEnd();
    }
    return true;
}

} // namespace userdatablob
