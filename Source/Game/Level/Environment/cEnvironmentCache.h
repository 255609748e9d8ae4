#pragma once

#include "Game/Level/Environment/sEnvironmentParams.h"

#include <cstddef>
#include <memory>
#include <vector>

/// The environments loaded so far, each read once and kept for the rest of the run. The names come
/// from level files, so a name is checked before it becomes a path: it stays inside the
/// environments folder and the whole path fits the path buffer.
class cEnvironmentCache
{
public:
    /// Bytes of a path, terminator included.
    static constexpr size_t kMaxPath = 256;

    /// The cached environment of that name, else root + folder + name loaded, parsed and cached;
    /// null when the name is refused, the file is missing or does not parse (nothing is cached then,
    /// so the next call tries again).
    sEnvironmentParams* get(const char* root, const char* folder, const char* name);

    /// True for a relative name without ".." parts (either separator counts) that fits in room bytes,
    /// terminator included.
    static bool isSafeName(const char* name, size_t room);

    size_t size() const { return mEnvironments.size(); }

private:
    std::vector<std::unique_ptr<sEnvironmentParams>> mEnvironments;
};
