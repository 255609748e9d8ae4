#pragma once

#include <filesystem>
#include <string>

namespace testsupport
{

/// A folder under the system's temporary folder that belongs to this test process alone. ctest runs
/// the cases of one program as parallel processes, so a fixed name would let them overwrite each
/// other's files midway.
std::filesystem::path scratchFolder(const std::string& prefix);

} // namespace testsupport
