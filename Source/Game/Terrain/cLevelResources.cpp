/*
 * Fills a fixed table of ground types from a JSON file and answers lookups into it by index. The
 * constructor runs the load, which first resets the table to None, then parses a private copy of
 * the file. A member counts only when its name reads as an index and its text as a known type;
 * otherwise it is logged and passed over. If the file can't be loaded or parsed, the whole table
 * stays at None.
 */
#include "Game/Terrain/cLevelResources.h"

#include "Core/engine/cLogger.h"
#include "Core/files/cFile.h"
#include "Core/files/cFileManager.h"
#include "Core/files/json_doc.h"
#include "Core/files/json_node.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

namespace
{

constexpr const char* kLogCategory = "cLevelResources";

struct sGroundTypeName
{
    const char* name;
    int type;
};

constexpr sGroundTypeName kGroundTypeNames[] = {
    {"snow", eGroundType::Snow},       {"sand", eGroundType::Sand}, {"grass", eGroundType::Grass},
    {"asphalt", eGroundType::Asphalt}, {"rock", eGroundType::Rock},
};

/// The index a member name gives as decimal text, or −1 when it is no index of the table.
int parseIndex(const char* text)
{
    // strtol would also accept leading blanks and a sign, so " 7" and "-0" are turned away here.
    // The value can then not be negative, and only the upper bound is left to check.
    if (!text || *text < '0' || *text > '9')
        return -1;
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // "12a" stops at the 'a' and fails, "124" is one past the last slot, and an overflowing number
    // sets errno. "007" passes as 7.
    if (errno != 0 || *end != '\0' || value >= cLevelResources::kGroundTypeCount)
        return -1;
    return static_cast<int>(value);
}

int groundTypeByName(const char* name)
{
    for (const sGroundTypeName& entry : kGroundTypeNames)
        if (std::strcmp(entry.name, name) == 0)
            return entry.type;
    return eGroundType::None;
}

} // namespace

cLevelResources::cLevelResources()
{
    loadGroundTypes();
}

int cLevelResources::getGroundType(int index) const
{
    if (index < 0 || index >= kGroundTypeCount)
        return eGroundType::None;
    return mGroundTypes[index];
}

void cLevelResources::loadGroundTypes()
{
    std::fill(std::begin(mGroundTypes), std::end(mGroundTypes), eGroundType::None);
    Tovk::cFileManager* files = Tovk::cFileManager::mSingleton;
    Tovk::shared_ptr<Tovk::cFile> loaded = files ? files->load(kGroundTypesFile) : nullptr;
    if (!loaded || !loaded->getData())
        return;
    // The parse writes into its buffer; the manager's copy stays as it came from the disk.
    std::vector<char> text(loaded->getData(), loaded->getData() + loaded->getSize());
    text.push_back('\0');
    // Declared after text so that it is destroyed first, while the buffer it parsed in place still
    // exists.
    json_doc doc;
    const json_node root(doc.parse_buffer_inplace(text.data(), loaded->getSize()));
    if (!root)
    {
        Tovk::cLogger::logInternal(Tovk::eLogSeverity::AssetError, kLogCategory,
                                   "Error in parsing: %s at line:%d (%s)", kGroundTypesFile, doc.error_line(),
                                   doc.error_desc() ? doc.error_desc() : "");
        return;
    }
    for (json_node member = root.first_child(); member; member = member.next_sibling())
    {
        const int index = parseIndex(member.name());
        if (index < 0)
        {
            Tovk::cLogger::logInternal(Tovk::eLogSeverity::AssetError, kLogCategory,
                                       "invalid ground type index in %s: '%s'", kGroundTypesFile,
                                       member.name());
            continue;
        }
        const int type = groundTypeByName(member.text());
        if (type == eGroundType::None)
        {
            Tovk::cLogger::logInternal(Tovk::eLogSeverity::AssetError, kLogCategory,
                                       "invalid ground type in %s: '%s'", kGroundTypesFile, member.text());
            continue;
        }
        // A later member with the same index overwrites an earlier one; "7" and "07" share a slot.
        mGroundTypes[index] = type;
    }
}
