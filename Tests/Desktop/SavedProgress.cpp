/*
 * Carries a player's progress from a save folder into memory and back. readStore picks one copy
 * and fills a config, progressIn unpacks the progress blob from it, storeProgress packs the blob
 * back into a config, and writeStore puts that config on disk. A changed progress reaches the
 * files only after both of the last two steps.
 */
#include "SavedProgress.h"

#include "Core/files/cChunkWriter.h"
#include "Core/files/cConfigFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace launchertest
{

namespace fs = std::filesystem;

namespace
{
constexpr const char* kCopySuffixes[] = {"", "B", "C"};
constexpr int kHighestVehicleId = 32;
} // namespace

uint32_t readStore(const fs::path& saveDir, Tovk::cConfig& store)
{
    uint32_t newest = 0;
    std::vector<uint8_t> best;
    for (const char* suffix : kCopySuffixes)
    {
        // A missing file yields an empty vector, which the test below skips.
        std::ifstream in(saveDir / (std::string(kStoreName) + suffix), std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        uint32_t counter = 0;
        // With >= a valid copy whose counter is 0 still qualifies, and a tie goes to the later
        // suffix: counters 7, 7, 5 select "B".
        if (!bytes.empty() &&
            Tovk::cConfigFile::check(Tovk::cConfig::getBuildKey(), bytes.data(), bytes.size(), &counter) &&
            counter >= newest)
        {
            newest = counter;
            best = bytes;
        }
    }
    EXPECT_FALSE(best.empty()) << "no valid copy of the store";
    // Cleared even when no copy was valid, so the caller gets an empty store and 0, not leftover
    // records.
    store.clear();
    if (!best.empty())
        Tovk::cConfigFile::readRecords(best.data(), best.size(), store);
    return newest;
}

void writeStore(const fs::path& saveDir, const Tovk::cConfig& store, uint32_t counter)
{
    const std::vector<uint8_t> bytes = Tovk::cConfigFile::write(store, counter, Tovk::cConfig::getBuildKey());
    for (const char* suffix : kCopySuffixes)
        std::ofstream(saveDir / (std::string(kStoreName) + suffix), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::unique_ptr<cUserData> progressIn(const Tovk::cConfig& store)
{
    auto progress = std::make_unique<cUserData>();
    void* data = nullptr;
    unsigned size = 0;
    EXPECT_TRUE(store.getBlob(cUserData::kBlobName, &data, &size));
    // A missing blob fails the expectation, yet the caller still receives a fresh object, not
    // null.
    if (data)
        progress->readBlob(data, size);
    return progress;
}

void storeProgress(Tovk::cConfig& store, const cUserData& progress)
{
    Tovk::cChunkWriter blob;
    progress.writeBlob(blob);
    store.setBlob(cUserData::kBlobName, blob.getData(), blob.getDataSize());
}

int partsHeld(const cUserData& progress)
{
    int parts = 0;
    // The bound is inclusive: ids 0 to 32.
    for (int id = 0; id <= kHighestVehicleId; ++id)
        parts += progress.getVehiclePartCount(id);
    return parts;
}

} // namespace launchertest
