// The desktop's stand-in for the Android framework: it opens the game's window and runs the
// game's Java side in a real Java VM, which loads the game's library.

#include "LaunchOptions.h"
#include "Launcher.h"
#include "Script.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    using namespace launcher;
    std::vector<std::string> args(argv + 1, argv + argc);
    LaunchOptions options;
    std::string error;
    if (!LaunchOptions::parse(args, options, error))
    {
        std::fprintf(stderr, "dusktrail-run: %s\n", error.c_str());
        return kExitUsage;
    }
    if (options.help)
    {
        std::fputs(LaunchOptions::usage(), stdout);
        return kExitOk;
    }
    Script script;
    if (!options.scriptPath.empty() && !script.load(options.scriptPath, options.width, options.height, error))
    {
        std::fprintf(stderr, "dusktrail-run: %s\n", error.c_str());
        return kExitUsage;
    }
    int status = kExitFailure;
    {
        Launcher launcher(options, script);
        status = launcher.run();
    }
    // The game's own threads (its music stream, say) still run, as they do when Android ends an
    // app's process. The exit handlers of the libraries they call into would tear those libraries
    // down under them, so the process ends without running any.
    std::fflush(nullptr);
    std::_Exit(status);
}
