#pragma once
// The files of a built asset folder by data name: those that lie loose in it and the entries of its
// archive, read from the archive's own directory.

#include <filesystem>
#include <string>
#include <vector>

namespace datacoverage
{

constexpr const char* kArchiveName = "data.tpk";

/// The loose files under the folder, as paths relative to it with "/" between folders, sorted; the
/// archive itself and hidden files (a build step's stamps) are left out.
std::vector<std::string> looseFiles(const std::filesystem::path& folder);

/// The entry names of the archive in directory order, with the letter case they were packed with;
/// empty, with `error` set, when the file is no readable archive.
std::vector<std::string> archiveEntries(const std::filesystem::path& archive, std::string& error);

} // namespace datacoverage
