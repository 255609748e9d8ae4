// contentbuild: makes the game's data from the readable sources under Content/.
//
//   contentbuild [options] CONTENT BUILT DATA
//
// Every built file lands in BUILT under its data name; DATA, the asset folder, gets the files that stay
// loose and data.tpk with the rest. Only what changed since the last run is made again. A faulty source
// stops the run with "<file>: <reason>".

#include "cContentBuilder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace
{

// Separate exit codes let a calling script tell a wrong command line (2) from a failed build (1).
constexpr int kUsageError = 2;
constexpr int kFailure = 1;

const char* const kUsage = R"(usage: contentbuild [options] CONTENT BUILT DATA
Makes the game's data from the sources in CONTENT: every built file in BUILT, the loose files and
data.tpk in DATA.
  --state FOLDER        where the record of what was built is kept (default BUILT)
  --join PREFIX=FOLDER  the files of FOLDER join the archive as PREFIX/<path>; may be repeated
  --depfile FILE        writes the files read as a make rule for the stamp, for the build tool
  --stamp FILE          written after every successful run
  --jobs N              worker threads (default: one per core)
  --verbose             names every file made
  --help                this text
)";

// Never returns, so callers go on without a return of their own; the value lambda in main relies
// on this.
[[noreturn]] void usageError(const std::string& message)
{
    std::cerr << "contentbuild: " << message << " (see --help)\n";
    std::exit(kUsageError);
}

std::string escapedForMake(const std::string& path)
{
    std::string out;
    for (char c : path)
    {
        // Unescaped, a space would split the path into two names and a # would start a comment in
        // the rule.
        if (c == ' ' || c == '#' || c == '\\')
            out += '\\';
        if (c == '$')
            out += '$';
        out += c;
    }
    return out;
}

bool writeStamp(const std::filesystem::path& stamp, const std::filesystem::path& depfile,
                const sContentReport& report)
{
    // A folder that cannot be made is not reported here: opening the file in it then fails, and
    // the check after flush catches that.
    std::error_code ignored;
    std::filesystem::create_directories(stamp.parent_path(), ignored);
    if (!depfile.empty())
    {
        // The depfile goes first, so that when it cannot be written the stamp is not touched and
        // does not pass for a finished run.
        std::filesystem::create_directories(depfile.parent_path(), ignored);
        std::ofstream rule(depfile, std::ios::trunc);
        rule << escapedForMake(stamp.string()) << ":";
        // Each input goes on a line of its own, joined to the rule by a backslash at the end of
        // the line before.
        for (const std::string& input : report.inputs)
            rule << " \\\n  " << escapedForMake(input);
        rule << "\n";
        if (!rule.flush())
            return false;
    }
    std::ofstream out(stamp, std::ios::trunc);
    out << report.made.size() << " files made\n";
    // Flushing before the test brings out write errors that would otherwise surface only in the
    // destructor, where nobody sees them.
    return bool(out.flush());
}

} // namespace

int main(int argc, char** argv)
{
    sContentOptions options;
    std::vector<std::string> folders;
    bool stateGiven = false;
    std::filesystem::path depfile;
    std::filesystem::path stamp;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        // Moves i on to the option's value, so the loop does not read that word again as an option
        // or folder. The next word is taken whatever it looks like, even if it begins with "--".
        const auto value = [&]() -> std::string
        {
            if (i + 1 >= argc)
                usageError(arg + " wants a value");
            return argv[++i];
        };
        // Ends at once with success, whatever follows on the command line.
        if (arg == "--help")
            return std::cout << kUsage, 0;
        if (arg == "--state")
            options.state = value(), stateGiven = true;
        else if (arg == "--depfile")
            depfile = value();
        else if (arg == "--stamp")
            stamp = value();
        else if (arg == "--join")
        {
            const std::string join = value();
            // Splits at the first "=", so the folder may contain more of them: "a=b=c" gives
            // prefix "a" and folder "b=c". An empty prefix or folder is refused.
            const std::size_t equals = join.find('=');
            if (equals == 0 || equals == std::string::npos || equals + 1 == join.size())
                usageError("--join wants PREFIX=FOLDER");
            options.joined.push_back({join.substr(0, equals), join.substr(equals + 1)});
        }
        else if (arg == "--jobs")
        {
            const std::string jobs = value();
            // Digits only and at most three of them, so std::stoul below can neither throw nor
            // overflow; the largest count is 999.
            if (jobs.empty() || jobs.size() > 3 || jobs.find_first_not_of("0123456789") != std::string::npos)
                usageError("--jobs wants a number");
            options.jobs = unsigned(std::stoul(jobs));
        }
        else if (arg == "--verbose")
            options.verbose = true;
        else if (arg.rfind("--", 0) == 0)
            usageError("unknown option " + arg);
        else
            folders.push_back(arg);
    }
    // Checked after the loop because options and folders may be mixed in any order; only the order
    // of the folders among themselves counts.
    if (folders.size() != 3)
        usageError("wants CONTENT, BUILT and DATA");
    options.content = folders[0];
    options.built = folders[1];
    options.data = folders[2];
    // The default depends on BUILT, which is known only once all the arguments are read.
    if (!stateGiven)
        options.state = options.built;
    const bool verbose = options.verbose;

    cContentBuilder builder(options);
    const sContentReport report = builder.run();
    // The errors go to the error stream as they stand, without the program's name, so that each
    // line begins as its message does.
    for (const std::string& error : report.errors)
        std::cerr << error << "\n";
    if (verbose)
        for (const std::string& name : report.made)
            std::cout << "made " << name << "\n";
    // Returns before the stamp is written: after a faulty run an old stamp keeps its time, and the
    // build tool still sees the work as undone.
    if (!report.errors.empty())
        return kFailure;
    if (!stamp.empty() && !writeStamp(stamp, depfile, report))
    {
        std::cerr << "contentbuild: cannot write " << stamp.string() << "\n";
        return kFailure;
    }
    std::cout << "contentbuild: " << report.made.size() << " files made"
              << (report.archiveWritten ? ", archive written" : "") << "\n";
    return 0;
}
