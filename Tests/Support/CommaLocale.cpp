/*
 * Compiles a German locale into a temporary folder, points the C library at it and undoes both on
 * destruction; a failed step leaves the object inactive.
 */
#include "Support/CommaLocale.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>

namespace testsupport
{

CommaLocale::CommaLocale(int category) : mCategory(category)
{
    char folder[] = "/tmp/dt-locale-XXXXXX";
    if (!mkdtemp(folder))
        return;
    mFolder = folder;
    const std::string command = "localedef -i de_DE -f UTF-8 " + mFolder + "/de_DE.UTF-8 >/dev/null 2>&1";
    // localedef warns (and exits non-zero) about details of the sources while still writing the locale.
    std::system(command.c_str());
    if (!std::filesystem::exists(mFolder + "/de_DE.UTF-8"))
        return;
    // Copied into a string because later setlocale calls may overwrite the returned text.
    mPrevious = std::setlocale(mCategory, nullptr);
    // Must precede the setlocale below, which searches this folder.
    setenv("LOCPATH", mFolder.c_str(), 1);
    mActive = std::setlocale(mCategory, "de_DE.UTF-8") != nullptr;
}

CommaLocale::~CommaLocale()
{
    if (!mPrevious.empty())
        std::setlocale(mCategory, mPrevious.c_str());
    unsetenv("LOCPATH");
    if (!mFolder.empty())
        std::filesystem::remove_all(mFolder);
}

} // namespace testsupport
