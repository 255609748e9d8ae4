/*
 * Joins the prefix and the process id under the temporary folder, so repeated calls with one
 * prefix share a folder.
 */
#include "ScratchFolder.h"

#include <unistd.h>

namespace testsupport
{

std::filesystem::path scratchFolder(const std::string& prefix)
{
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

} // namespace testsupport
