// motewrite: makes a particle-effect file from a text description.
//
//   motewrite DESCRIPTION OUTPUT
//
// The description's statements are listed in cMoteWriter.h; image paths are relative to it.

#include "cMoteWriter.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace
{
constexpr int kUsageError = 2;
constexpr int kFailure = 1;
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: motewrite DESCRIPTION OUTPUT\n";
        return kUsageError;
    }
    const std::filesystem::path description = argv[1];
    std::ifstream in(description, std::ios::binary);
    if (!in)
    {
        std::cerr << "motewrite: cannot read " << description.string() << "\n";
        return kFailure;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    cMoteWriter writer;
    std::string error;
    if (!writer.parse(text, description.parent_path(), error))
    {
        std::cerr << "motewrite: " << description.string() << ": " << error << "\n";
        return kFailure;
    }
    const std::vector<unsigned char> bytes = writer.bytes();
    // Written beside the target and renamed, so that a failed write never leaves half a file.
    const std::filesystem::path output = argv[2];
    const std::filesystem::path temporary = output.string() + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush())
        {
            std::cerr << "motewrite: cannot write " << output.string() << "\n";
            std::filesystem::remove(temporary);
            return kFailure;
        }
    }
    std::error_code renamed;
    std::filesystem::rename(temporary, output, renamed);
    if (renamed)
    {
        std::cerr << "motewrite: cannot write " << output.string() << ": " << renamed.message() << "\n";
        return kFailure;
    }
    return 0;
}
