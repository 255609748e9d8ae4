#pragma once
// The launcher's command line.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace launcher
{

struct LaunchOptions
{
    int width = 1280; ///< Window size in pixels.
    int height = 720;
    std::string saveDir;   ///< Empty: the save folder's default (the XDG data folder).
    std::string dataDir;   ///< The game's asset folder.
    bool headless = false; ///< No visible window and no sound output.
    std::optional<uint64_t> seed;
    std::string scriptPath; ///< Empty: interactive, on the wall clock.
    bool help = false;

    /// Reads the arguments after the program name; on an error fills error with one line.
    static bool parse(const std::vector<std::string>& args, LaunchOptions& options, std::string& error);
    static const char* usage();
};

} // namespace launcher
