#pragma once
// The game's save as the launcher tests read and prepare it between two runs: the settings store's
// three copies in a save folder, read and written through the store's own file format, and the
// player's progress in it.

#include "Core/files/cConfig.h"
#include "Game/Data/cUserData.h"

#include <cstdint>
#include <filesystem>
#include <memory>

namespace launchertest
{

constexpr const char* kStoreName = "config.dat";

/// The newest valid copy of the store among its three files, loaded into `store`; its counter.
uint32_t readStore(const std::filesystem::path& saveDir, Tovk::cConfig& store);
/// Writes the store as the newest copy in each of its three files.
void writeStore(const std::filesystem::path& saveDir, const Tovk::cConfig& store, uint32_t counter);

/// The progress in the store.
std::unique_ptr<cUserData> progressIn(const Tovk::cConfig& store);
/// Puts the progress into the store.
void storeProgress(Tovk::cConfig& store, const cUserData& progress);

/// The vehicle parts the player holds, over every vehicle.
int partsHeld(const cUserData& progress);

} // namespace launchertest
