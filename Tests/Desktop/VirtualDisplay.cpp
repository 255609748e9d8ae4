/*
 * Starts a private Xvfb server, then works against it in two ways: by spawning command-line tools
 * with DISPLAY pointed at it, and by opening short-lived Xlib connections to it. The constructor
 * learns the display number through a pipe and turns it into the name that the tools and
 * connections use. That name stays empty if startup fails, so check valid() before anything else.
 * The server process belongs to the object and is ended and reaped by the destructor.
 */
#include "VirtualDisplay.h"

#include "LauncherChild.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>

// Last: Xlib's macros (None, Bool, Status...) would clash with names in the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

namespace launchertest
{
namespace
{

namespace fs = std::filesystem;

// Limits each wait for a byte in readDisplayNumber, not the startup as a whole.
constexpr int kServerStartMilliseconds = 20000;
constexpr int kColourDepth = 24;

/// This process's environment with DISPLAY set to `display`.
std::vector<std::string> environmentWith(const std::string& display)
{
    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable)
    {
        // The inherited entry is dropped so that the one appended below is the only DISPLAY the
        // child sees. The "=" in the prefix keeps variables whose names merely begin with DISPLAY.
        if (std::string(*variable).rfind("DISPLAY=", 0) != 0)
            environment.emplace_back(*variable);
    }
    environment.push_back("DISPLAY=" + display);
    return environment;
}

// The result points into `texts`, which must outlive it and stay unmodified. The closing null is
// what ends an argv or envp array.
std::vector<char*> pointersTo(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

/// Reads the first line the server writes to the pipe: the number of the display it took.
bool readDisplayNumber(int fd, std::string& number)
{
    pollfd waiting{fd, POLLIN, 0};
    char c = 0;
    // Bytes "9", "9", newline give "99". If the server exits early, read returns 0 at end of file
    // and the loop ends without a number.
    while (poll(&waiting, 1, kServerStartMilliseconds) > 0 && read(fd, &c, 1) == 1)
    {
        if (c == '\n')
            return !number.empty();
        if (c < '0' || c > '9')
            return false;
        number += c;
    }
    return false;
}

} // namespace

VirtualDisplay::VirtualDisplay(const fs::path& folder, int width, int height) : mFolder(folder)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
    {
        mError = "no pipe for the display number";
        return;
    }
    // The server writes the display it found free to the pipe's write end, which the child inherits.
    std::vector<std::string> args = {"Xvfb",
                                     "-displayfd",
                                     std::to_string(pipeFds[1]),
                                     "-screen",
                                     "0",
                                     std::to_string(width) + "x" + std::to_string(height) + "x" +
                                         std::to_string(kColourDepth),
                                     "-nolisten",
                                     "tcp"};
    std::vector<char*> argv = pointersTo(args);
    const std::string log = (folder / "xvfb.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // Must follow the open above: stderr is duplicated from the stdout that already leads to the
    // log.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    const int spawned = posix_spawnp(&mServer, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end has to go before reading, or a server that dies would
    // never produce end of file and the read would sit out the full timeout.
    close(pipeFds[1]);
    if (spawned != 0)
    {
        mServer = -1;
        close(pipeFds[0]);
        mError = "cannot start Xvfb";
        return;
    }
    std::string number;
    const bool found = readDisplayNumber(pipeFds[0], number);
    close(pipeFds[0]);
    if (!found)
    {
        // The server may still be running here; mServer stays set so that the destructor ends it.
        mError = "Xvfb named no display: " + readFile(log);
        return;
    }
    mName = ":" + number;
}

VirtualDisplay::~VirtualDisplay()
{
    // kill with -1 or 0 would signal whole groups of processes instead of one server.
    if (mServer <= 0)
        return;
    kill(mServer, SIGTERM);
    waitpid(mServer, nullptr, 0);
}

ToolResult VirtualDisplay::run(const std::vector<std::string>& args) const
{
    ToolResult result;
    std::vector<std::string> copies(args);
    // `args` must hold at least the program name, since argv[0] is what gets looked up on the
    // PATH.
    std::vector<char*> argv = pointersTo(copies);
    std::vector<std::string> environment = environmentWith(mName);
    std::vector<char*> envp = pointersTo(environment);
    // Each run truncates the same file, so runs sharing a folder must not overlap.
    const std::string out = (mFolder / "tool.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return result;
    int status = 0;
    // A tool killed by a signal keeps status -1, though whatever it printed is still returned.
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        result.status = WEXITSTATUS(status);
    result.out = readFile(out);
    return result;
}

unsigned long VirtualDisplay::findWindow(const std::string& title, pid_t owner,
                                         std::chrono::seconds limit) const
{
    constexpr auto kPollInterval = std::chrono::milliseconds(250);
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until && !hasEnded(owner))
    {
        // xdotool takes the name as a regular expression; the anchors rule out titles that only
        // contain this one.
        const ToolResult found = run({"xdotool", "search", "--name", "^" + title + "$"});
        if (found.status == 0 && !found.out.empty())
            return std::stoul(found.out);
        std::this_thread::sleep_for(kPollInterval);
    }
    return 0;
}

bool VirtualDisplay::requestClose(unsigned long window) const
{
    Display* display = XOpenDisplay(mName.c_str());
    if (!display)
        return false;
    XEvent event;
    std::memset(&event, 0, sizeof(event));
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers to the client that created the window. True
    // means the event was sent, not that the window closed.
    const bool sent = XSendEvent(display, window, False, NoEventMask, &event) != 0;
    XSync(display, False);
    XCloseDisplay(display);
    return sent;
}

bool VirtualDisplay::pixel(unsigned long window, int x, int y, int& red, int& green, int& blue) const
{
    Display* display = XOpenDisplay(mName.c_str());
    if (!display)
        return false;
    // A window that is closing answers with an X error, whose default handler would end this
    // process; here it only means no pixel.
    const XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image)
    {
        const unsigned long value = XGetPixel(image, 0, 0);
        // The masks of a true-colour visual; each channel is shifted down to its 8 bits.
        const auto channel = [value](unsigned long mask)
        {
            // A zero mask has no set bit, so the loop below would never find one.
            if (mask == 0)
                return 0;
            int shift = 0;
            while (!((mask >> shift) & 1UL))
                ++shift;
            // For value 0x336699 and mask 0x00ff00, the masked 0x6600 shifted by 8 gives 0x66, or
            // 102.
            return static_cast<int>((value & mask) >> shift);
        };
        red = channel(image->red_mask);
        green = channel(image->green_mask);
        blue = channel(image->blue_mask);
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    XSetErrorHandler(previous);
    // The image is already destroyed; only the pointer's nullness is used. On false the colour
    // outputs are untouched.
    return image != nullptr;
}

bool VirtualDisplay::onPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    // An unset PATH reads as empty, so nothing is found.
    std::stringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':'))
    {
        if (!folder.empty() && access((fs::path(folder) / program).c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

} // namespace launchertest
