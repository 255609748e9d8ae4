// The settings store reads copies that the Java side and the save folder hand back. The digest keeps
// out copies edited by hand, but the reader behind it must not trust a copy either.
//
// The input is signed here, so every input reaches the record reader. A store loaded from it must then
// write a copy that passes the check and reads back into the same store: writing it again gives the
// same bytes.
#include "Core/files/cConfig.h"
#include "Core/files/cConfigFile.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{

constexpr const char* kKey = "fuzzkey";

void trapUnless(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The raw bytes as a copy of their own: almost never signed, and never a fault.
    uint32_t counter = 0;
    Tovk::cConfigFile::check(kKey, data, size, &counter);

    // The first byte picks the form; the rest are the records.
    const bool oldForm = size > 0 && (data[0] & 1);
    std::vector<uint8_t> copy;
    const char* magic = oldForm ? "TCFG" : "2CFG";
    copy.insert(copy.end(), magic, magic + 4);
    if (!oldForm)
        copy.insert(copy.end(), {7, 0, 0, 0});
    if (size > 1)
        copy.insert(copy.end(), data + 1, data + size);
    const std::string trailer = Tovk::cConfigFile::digest(kKey, copy.data(), copy.size());
    copy.insert(copy.end(), trailer.begin(), trailer.end());
    trapUnless(Tovk::cConfigFile::check(kKey, copy.data(), copy.size(), &counter));
    trapUnless(counter == (oldForm ? 0u : 7u));

    Tovk::cConfig loaded("fuzz", kKey);
    Tovk::cConfigFile::readRecords(copy.data(), copy.size(), loaded);
    const std::vector<uint8_t> written = Tovk::cConfigFile::write(loaded, 3, kKey);
    trapUnless(Tovk::cConfigFile::check(kKey, written.data(), written.size(), &counter) && counter == 3);

    Tovk::cConfig reloaded("fuzz", kKey);
    trapUnless(Tovk::cConfigFile::readRecords(written.data(), written.size(), reloaded));
    trapUnless(Tovk::cConfigFile::write(reloaded, 3, kKey) == written);
    return 0;
}
