#pragma once

#include "Core/files/cFileManager.h"

#include <filesystem>
#include <memory>
#include <string>

namespace testsupport
{

/// One test's own save, cache and data folders under the temporary folder, handed to the real file
/// manager through the properties the launcher sets, and removed again when the test ends.
class GameFolders
{
public:
    /// The folders are named after `prefix`, the process and the running test.
    explicit GameFolders(const std::string& prefix);
    ~GameFolders();
    GameFolders(const GameFolders&) = delete;
    GameFolders& operator=(const GameFolders&) = delete;

    const std::filesystem::path& root() const { return mRoot; }
    std::filesystem::path data() const { return mRoot / "data"; }
    Tovk::cFileManager& files() { return *mFiles; }

private:
    std::filesystem::path mRoot;
    std::unique_ptr<Tovk::cFileManager> mFiles;
};

/// Sets a Java system property, as the launcher does before the game starts.
void setJavaProperty(const char* name, const std::string& value);

} // namespace testsupport
