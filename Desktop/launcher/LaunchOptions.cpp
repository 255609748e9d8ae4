/*
 * Reads the launcher's command line into a LaunchOptions. parse() goes through the arguments from
 * left to right, consumes one further argument for each option that takes a value, and stops at
 * the first mistake with a message for the user. Values are checked while parsing, except the save
 * folder and the script path, which are stored as given.
 */
#include "LaunchOptions.h"

#include <charconv>
#include <filesystem>

namespace launcher
{
namespace
{

constexpr int kMaxWindowSide = 16384;

/// Decimal digits only: from_chars does not depend on the locale the VM sets.
template <typename T> bool parseNumber(const std::string& text, T& value)
{
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be a number: "12px" stops at 'p' and fails, as do an empty text and a
    // number too large for the type.
    return ec == std::errc() && ptr == end && !text.empty();
}

bool parseSize(const std::string& text, int& width, int& height)
{
    // Splits at the first 'x': "1280x720" gives 1280 and 720, while "1280x720x2" leaves "720x2" as
    // the height and fails. Zero, negative and oversized sides are refused below.
    size_t x = text.find('x');
    if (x == std::string::npos)
        return false;
    if (!parseNumber(text.substr(0, x), width) || !parseNumber(text.substr(x + 1), height))
        return false;
    return width > 0 && height > 0 && width <= kMaxWindowSide && height <= kMaxWindowSide;
}

} // namespace

const char* LaunchOptions::usage()
{
    return "Usage: dusktrail-run [options]\n"
           "  --size WxH        window size in pixels (default 1280x720)\n"
           "  --save-dir DIR    folder for saved progress (default: the XDG data folder)\n"
           "  --data-dir DIR    the game's data folder\n"
           "  --headless        no visible window and no sound output\n"
           "  --seed N          seed of the game's random source\n"
           "  --script FILE     run the commands of FILE, one a line, on a clock of 60 frames a second:\n"
           "                      frames N | tap X Y | touch down|move|up ID X Y | key down|up NAME\n"
           "                      pad down|up BUTTON | pause | resume | lose-context | shot FILE.png | quit\n"
           "  --help            show this text\n";
}

// When an option is repeated, the last value counts. On false, options may already hold the values
// read before the mistake.
bool LaunchOptions::parse(const std::vector<std::string>& args, LaunchOptions& options, std::string& error)
{
    for (size_t i = 0; i < args.size(); ++i)
    {
        const std::string& name = args[i];
        bool takesValue = name == "--size" || name == "--save-dir" || name == "--data-dir" ||
                          name == "--seed" || name == "--script";
        if (name == "--help")
        {
            // Parsing goes on after --help, so a mistake further along still returns false.
            options.help = true;
            continue;
        }
        if (name == "--headless")
        {
            options.headless = true;
            continue;
        }
        if (!takesValue)
        {
            error = "unknown option '" + name + "' (see --help)";
            return false;
        }
        // An empty argument counts as a missing value.
        if (i + 1 >= args.size() || args[i + 1].empty())
        {
            error = "option '" + name + "' needs a value";
            return false;
        }
        // Advancing i here keeps the loop from reading the value as an option of its own.
        const std::string& value = args[++i];
        if (name == "--size" && !parseSize(value, options.width, options.height))
        {
            error = "--size wants WxH in pixels, not '" + value + "'";
            return false;
        }
        if (name == "--seed")
        {
            // The unsigned type makes from_chars refuse a minus sign, so "-1" is an error and does
            // not wrap to a huge seed.
            uint64_t seed = 0;
            if (!parseNumber(value, seed))
            {
                error = "--seed wants a non-negative whole number, not '" + value + "'";
                return false;
            }
            options.seed = seed;
        }
        if (name == "--save-dir")
            options.saveDir = value;
        else if (name == "--data-dir")
        {
            // The save folder is made when needed; a missing data folder is a typing mistake.
            std::error_code ignored;
            // The overload with an error code does not throw; a path that cannot be examined
            // counts as no folder.
            if (!std::filesystem::is_directory(value, ignored))
            {
                error = "--data-dir wants an existing folder, not '" + value + "'";
                return false;
            }
            options.dataDir = value;
        }
        else if (name == "--script")
            options.scriptPath = value;
    }
    return true;
}

} // namespace launcher
