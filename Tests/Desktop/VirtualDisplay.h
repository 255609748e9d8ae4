#pragma once
// A virtual X server of its own for a test that shows the launcher in a real window, with the X tools
// that drive and grab that window.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace launchertest
{

/// What a tool printed and how it ended.
struct ToolResult
{
    int status = -1; ///< The exit status; -1 when the tool could not run or did not end by itself.
    std::string out;
};

class VirtualDisplay
{
public:
    /// Starts Xvfb with one screen of that size on the first free display; its output goes into
    /// `folder`. valid() tells whether it came up.
    VirtualDisplay(const std::filesystem::path& folder, int width, int height);
    /// Ends the server this object started.
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool valid() const { return !mName.empty(); }
    /// The display's name, ":N".
    const std::string& name() const { return mName; }
    /// Why the server did not come up.
    const std::string& error() const { return mError; }

    /// Runs a program found on the PATH with this display, and waits for it.
    ToolResult run(const std::vector<std::string>& args) const;

    /// Waits for a window named exactly `title` while the process `owner` runs; 0 when none came
    /// within the limit.
    unsigned long findWindow(const std::string& title, pid_t owner, std::chrono::seconds limit) const;

    /// Asks the window to close, as a window manager's close button does (WM_DELETE_WINDOW).
    bool requestClose(unsigned long window) const;

    /// The colour of one pixel of the window, read straight from the server: far cheaper than a
    /// grab of the whole window, for a test that watches a point change. False when it cannot.
    bool pixel(unsigned long window, int x, int y, int& red, int& green, int& blue) const;

    /// Whether a program of that name is on the PATH.
    static bool onPath(const std::string& program);

private:
    std::filesystem::path mFolder;
    std::string mName;
    std::string mError;
    pid_t mServer = -1;
};

} // namespace launchertest
