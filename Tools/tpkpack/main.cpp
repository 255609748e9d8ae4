// tpkpack: packs data files into a TPAK archive for the game.
//
//   tpkpack [options] OUTPUT INPUT...
//
// An INPUT is a folder, whose files are packed under their paths inside it, or NAME=FILE.
// Names are stored in lower case with "/" between folders; files with equal bytes are stored once.

#include "cTpkWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{

// Separate exit codes let a script tell a wrong command line from a failed run.
constexpr int kUsageError = 2;
constexpr int kFailure = 1;
constexpr int kMaxQuality = 11;

const char* const kUsage = R"(usage: tpkpack [options] OUTPUT INPUT...
Packs files into a TPAK archive. An INPUT is a folder (its files are named by their path inside it)
or NAME=FILE. Names are stored in lower case; files with equal bytes are stored once.
  --block-size BYTES  uncompressed bytes per block of large entries (default 262144; 0: no blocks)
  --inline-max BYTES  entries up to this size sit in the directory (default 64)
  --no-align          no 16-byte padding after the directory and the entries
  --store             store every entry uncompressed
  --quality Q         Brotli quality 0-11 (default 9)
  --key TEXT          archive key for the digest (default empty)
  --help              this text
)";

// One file to pack: the name it gets in the archive, before lower-casing, and where to read it.
struct sInput
{
    std::string name;
    fs::path file;
};

// Ends the process, so callers need no return path after it.
[[noreturn]] void usageError(const std::string& message)
{
    std::cerr << "tpkpack: " << message << " (see --help)\n";
    std::exit(kUsageError);
}

// Accepts plain decimal digits only, so signs, spaces and hex are refused. The value is written
// even when it exceeds max, so use it only after a true result.
bool parseNumber(const std::string& text, unsigned long long max, unsigned long long* value)
{
    // Twelve digits at most keep stoull from overflowing and throwing; the largest, 999999999999,
    // fits in 64 bits.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 12)
        return false;
    *value = std::stoull(text);
    return *value <= max;
}

bool readFile(const fs::path& path, std::vector<uint8_t>* bytes)
{
    // Binary mode keeps line ends as they are on Windows.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    // An empty file gives an empty vector and still counts as read.
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Appends the folder's regular files, at any depth, after the inputs already listed. A folder that
// can't be walked to its end stops the program rather than giving a partial archive.
void collectFolder(const fs::path& folder, std::vector<sInput>* inputs)
{
    std::vector<sInput> found;
    std::error_code error;
    // The error code is tested before each step because a failed start or increment also ends the
    // iteration, which would otherwise look like a complete walk.
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file())
            found.push_back({fs::relative(it->path(), folder).generic_string(), it->path()});
    if (error)
        usageError("cannot read folder " + folder.string() + ": " + error.message());
    // Sorted, so that the same folder always gives the same archive.
    std::sort(found.begin(), found.end(), [](const sInput& a, const sInput& b) { return a.name < b.name; });
    // Sorting covers this folder alone; several inputs keep their command-line order.
    inputs->insert(inputs->end(), found.begin(), found.end());
}

// Replaces the target only once all bytes are written. The temporary file sits in the same folder,
// so the rename stays within one file system.
bool writeAtomically(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    const fs::path temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // Closed before the check, since buffered bytes may fail only when they are flushed; the
        // rename also needs the file closed on Windows.
        out.close();
        if (!out)
        {
            std::error_code ignored;
            fs::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    fs::rename(temporary, path, error);
    return !error;
}

} // namespace

int main(int argc, char** argv)
{
    tpkpack::sPackOptions options;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        // Takes the next argument as the option's value and moves i past it, so the loop doesn't
        // read it again. Whatever follows is taken, even text starting with "--".
        auto value = [&]() -> std::string
        {
            if (i + 1 >= argc)
                usageError("option " + arg + " needs a value");
            return argv[++i];
        };
        unsigned long long number = 0;
        if (arg == "--help")
        {
            std::cout << kUsage;
            return 0;
        }
        else if (arg == "--block-size")
        {
            // Zero passes and turns block mode off.
            if (!parseNumber(value(), 0x7FFFFFFF, &number))
                usageError("bad block size");
            options.blockSize = uint32_t(number);
        }
        else if (arg == "--inline-max")
        {
            // The limit is 1048576 bytes, as inline entries make the directory itself grow.
            if (!parseNumber(value(), 1u << 20, &number))
                usageError("bad inline size");
            options.inlineMax = unsigned(number);
        }
        else if (arg == "--quality")
        {
            if (!parseNumber(value(), kMaxQuality, &number))
                usageError("bad quality");
            options.quality = int(number);
        }
        else if (arg == "--key")
            options.key = value();
        else if (arg == "--no-align")
            options.aligned = false;
        else if (arg == "--store")
            options.compress = false;
        else if (arg.rfind("--", 0) == 0)
            usageError("unknown option " + arg);
        else
            positional.push_back(arg);
    }
    // The first positional argument is the output, the rest are inputs.
    if (positional.size() < 2)
        usageError("needs an output and at least one input");

    std::vector<sInput> inputs;
    for (size_t i = 1; i < positional.size(); ++i)
    {
        const std::string& input = positional[i];
        // The first "=" splits the argument, so "a=b=c" packs file "b=c" as "a". It is looked for
        // before the folder test, so an argument with "=" is never taken as a folder.
        const size_t equals = input.find('=');
        if (equals != std::string::npos)
            inputs.push_back({input.substr(0, equals), input.substr(equals + 1)});
        else if (fs::is_directory(input))
            collectFolder(input, &inputs);
        else
            usageError("not a folder or NAME=FILE: " + input);
    }

    tpkpack::cTpkWriter writer(options);
    // All inputs are read and held in memory before any output is written, so an unreadable file
    // or a refused name leaves an existing archive untouched.
    for (const sInput& input : inputs)
    {
        std::vector<uint8_t> bytes;
        if (!readFile(input.file, &bytes))
        {
            std::cerr << "tpkpack: cannot read " << input.file.string() << "\n";
            return kFailure;
        }
        std::string error;
        // Names that differ only in case, also across two folders, are refused here.
        if (!writer.add(input.name, std::move(bytes), &error))
        {
            std::cerr << "tpkpack: " << error << "\n";
            return kFailure;
        }
    }
    if (!writeAtomically(positional[0], writer.build()))
    {
        std::cerr << "tpkpack: cannot write " << positional[0] << "\n";
        return kFailure;
    }
    return 0;
}
