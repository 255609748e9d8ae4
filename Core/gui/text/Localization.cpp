/*
 * Turns keys into texts from a tab-separated table and fills named placeholders in format strings.
 * initLocalization reads the file into one buffer, parseLines cuts and unescapes it in place, and
 * buildTable puts pointers to the fields into an open-addressed hash table, which localize and
 * isLocalized probe through findEntry. Slots and language index sit in gTable, shared by these
 * functions. LocalizedStringFmt_ does not consult the table: it expands the format it is given.
 */
#include "Core/gui/text/Localization.h"

#include "Core/engine/cLogger.h"
#include "Core/files/cFileManager.h"
#include "Platform/MurmurHash2A.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace Tovk
{

namespace
{
constexpr const char* kCategory = "Localization";
constexpr int kLanguageCount = 10;
constexpr std::size_t kSharedBufferSize = 4096;
// Free slots that buildTable keeps beyond the entry count, so that a probe always meets one and
// ends.
constexpr std::size_t kSpareSlots = 9;
constexpr const char* kMissingText = "!!MISSING!!";
constexpr unsigned char kByteOrderMark[] = {0xEF, 0xBB, 0xBF};
// The order is that of the table's columns: code i selects the field i + 1 of a line, field 0
// being the key.
constexpr const char* kLanguageCodes[kLanguageCount] = {"en", "de", "fr", "es", "it",
                                                        "pt", "ru", "ja", "ko", "zh"};

struct sEntry
{
    const char* key = nullptr; ///< Null for a free slot.
    const char* texts[kLanguageCount] = {};
};

/// The loaded table. Texts handed out point into the file buffers, which are never freed: a string
/// may keep pointing at a text after another table was loaded.
struct sTable
{
    std::vector<std::unique_ptr<char[]>> buffers;
    std::vector<sEntry> slots; ///< Power-of-two size; empty while no table is loaded.
    unsigned mask = 0;
    // Index into kLanguageCodes and sEntry::texts; buildTable leaves it alone.
    int language = 0;
};

sTable gTable;
// Holds only the latest missing key, so a caller that keeps the text must copy it before the next
// miss, as cLocalizedString does.
char gLocalizeBuffer[kSharedBufferSize];
char gFormatBuffer[kSharedBufferSize];

unsigned hashOf(const char* key)
{
    return platform::murmurHash2A(key, std::strlen(key));
}

const sEntry* findEntry(const char* key)
{
    if (gTable.slots.empty() || !key)
        return nullptr;
    // Linear probing with the same hash and step as buildTable. The first free slot proves the key
    // absent, which holds because single entries are never removed.
    for (unsigned slot = hashOf(key) & gTable.mask;; slot = (slot + 1) & gTable.mask)
    {
        const sEntry& entry = gTable.slots[slot];
        if (!entry.key)
            return nullptr;
        if (std::strcmp(entry.key, key) == 0)
            return &entry;
    }
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

/// Resolves the escapes of a NUL-terminated field in place.
void unescape(char* field)
{
    // Writing over the input is possible because an escape yields one character from two or four,
    // so out never overtakes in.
    char* out = field;
    for (const char* in = field; *in; ++in)
    {
        // A backslash that ends the field has nothing to escape and is kept as it is.
        if (*in != '\\' || !in[1])
        {
            *out++ = *in;
            continue;
        }
        // Besides n, only x with two hex digits is known: \x41 gives 4 * 16 + 1 = 65, the letter
        // A. Any other escape is logged and keeps the character after the backslash.
        const char kind = *++in;
        if (kind == 'n')
            *out++ = '\n';
        else if (kind == 'x' && hexValue(in[1]) >= 0 && hexValue(in[2]) >= 0)
        {
            *out++ = static_cast<char>(hexValue(in[1]) * 16 + hexValue(in[2]));
            in += 2;
        }
        else
        {
            cLogger::logInternal(eLogSeverity::AssetError, kCategory, "Unsupported escape sequence:'%c'",
                                 kind);
            *out++ = kind;
        }
    }
    *out = '\0';
}

/// Splits the buffer into lines and tab-separated fields, in place.
std::vector<sEntry> parseLines(char* text, std::size_t size)
{
    std::vector<sEntry> entries;
    char* const end = text + size;
    char* line = text;
    while (line < end)
    {
        // A line ends at a carriage return, and a line feed right after it is skipped.
        char* lineEnd = line;
        while (lineEnd < end && *lineEnd != '\r')
            ++lineEnd;
        char* next = lineEnd < end ? lineEnd + 1 : end;
        if (next < end && *next == '\n')
            ++next;
        *lineEnd = '\0';

        std::vector<char*> fields;
        for (char* field = line;;)
        {
            // Splitting stops at 11 fields, a key and ten texts. The tab after the last one has
            // been cut by then, so further columns are ignored.
            char* tab = std::strchr(field, '\t');
            if (tab)
                *tab = '\0';
            fields.push_back(field);
            if (!tab || fields.size() > static_cast<std::size_t>(kLanguageCount))
                break;
            field = tab + 1;
        }
        // Blank lines and lines without a key make no entry.
        if (fields[0][0] != '\0')
        {
            sEntry entry;
            // Unescaping waits until the fields are split, so an escaped tab such as \x09 becomes
            // text and not a separator.
            for (char* field : fields)
                unescape(field);
            entry.key = fields[0];
            // A short line is filled up with the missing mark: with a key and one text, texts[0]
            // is that text and texts[1] to texts[9] are the mark. A field that is present but
            // empty stays empty.
            for (int i = 0; i < kLanguageCount; ++i)
                entry.texts[i] =
                    static_cast<std::size_t>(i) + 1 < fields.size() ? fields[i + 1] : kMissingText;
            entries.push_back(entry);
        }
        line = next;
    }
    return entries;
}

void buildTable(const std::vector<sEntry>& entries)
{
    // The smallest power of two above the entry count plus 9, so that the mask can replace a
    // division: 100 entries give 128 slots, none gives 16.
    std::size_t size = 1;
    while (size <= entries.size() + kSpareSlots)
        size *= 2;
    gTable.slots.assign(size, sEntry());
    gTable.mask = static_cast<unsigned>(size - 1);
    for (const sEntry& entry : entries)
    {
        // Entries go in by file order, so a repeated key lands further along the probe and lookups
        // find the first one.
        unsigned slot = hashOf(entry.key) & gTable.mask;
        while (gTable.slots[slot].key)
            slot = (slot + 1) & gTable.mask;
        gTable.slots[slot] = entry;
    }
}
} // namespace

const char* sFmtArg::getValueText() const
{
    if (kind == kInlineValue)
        return reinterpret_cast<const char*>(&kind + 1);
    return value ? value : "";
}

const char* localize(const char* key, bool* notFound)
{
    auto report = [notFound](bool missing)
    {
        if (notFound)
            *notFound = missing;
    };
    // The caller's own pointer comes back here, null included, so the result lives only as long as
    // the key.
    if (gTable.slots.empty() || !key || !*key)
    {
        report(true);
        return key;
    }
    if (const sEntry* entry = findEntry(key))
    {
        report(false);
        return entry->texts[gTable.language];
    }
    std::snprintf(gLocalizeBuffer, kSharedBufferSize, "::%s::", key);
    report(true);
    return gLocalizeBuffer;
}

bool isLocalized(const char* key)
{
    return findEntry(key) != nullptr;
}

void setLocalizationLanguage(const char* code)
{
    for (int i = 0; i < kLanguageCount; ++i)
        if (code && std::strcmp(code, kLanguageCodes[i]) == 0)
        {
            gTable.language = i;
            return;
        }
    // A null code ends up here too and falls back to the first column.
    TOVK_LOG_ERROR(kCategory, "setLocalizationLanguage code:'%s' not found", code ? code : "");
    gTable.language = 0;
}

void initLocalization(const char* file, const char* language)
{
    cFileManager* files = cFileManager::mSingleton;
    const shared_ptr<cFile> loaded = files && file ? files->load(file) : nullptr;
    // More than three bytes are required, so the comparison with the byte order mark stays inside
    // the data. If the file can't be used, an earlier table remains in force.
    if (loaded && loaded->getData() && loaded->getSize() > 3)
    {
        const unsigned char* bytes = loaded->getData();
        std::size_t size = loaded->getSize();
        if (std::memcmp(bytes, kByteOrderMark, sizeof(kByteOrderMark)) == 0)
        {
            // Left in place, the mark would become part of the first key, which no lookup would
            // then match.
            bytes += sizeof(kByteOrderMark);
            size -= sizeof(kByteOrderMark);
        }
        // The extra byte holds a terminator: parseLines stores one at the end of the last line,
        // and its searches for tabs stop there.
        std::unique_ptr<char[]> text(new char[size + 1]);
        std::memcpy(text.get(), bytes, size);
        text[size] = '\0';
        buildTable(parseLines(text.get(), size));
        // Moving the pointer does not move the characters, so the table's pointers stay valid.
        // Buffers of earlier tables stay in the list for texts already handed out.
        gTable.buffers.push_back(std::move(text));
    }
    // Runs even when nothing was loaded, so the language choice still takes effect.
    setLocalizationLanguage(language);
}

cLocalizedString LocalizedStringFmt_(const char* format, int count, sFmtArg** args)
{
    std::size_t length = 0;
    auto put = [&length](const char* text, std::size_t n)
    {
        // Keeps one byte for the terminator; output beyond 4095 characters is cut without a
        // message.
        n = std::min(n, kSharedBufferSize - 1 - length);
        std::memcpy(gFormatBuffer + length, text, n);
        length += n;
    };
    for (const char* p = format ? format : ""; *p;)
    {
        if (p[0] != '{')
        {
            put(p++, 1);
            continue;
        }
        if (p[1] == '{')
        {
            put(p, 1);
            p += 2;
            continue;
        }
        const char* close = std::strchr(p + 1, '}');
        // A brace before # or without a closing partner is ordinary text. Only the brace is copied
        // here, and the rest follows in later rounds.
        if (p[1] == '#' || !close)
        {
            put(p++, 1);
            continue;
        }
        const char* name = p + 1;
        const std::size_t nameLength = static_cast<std::size_t>(close - name);
        const sFmtArg* match = nullptr;
        // Lengths are compared first because the name in the format is not terminated; otherwise
        // {hp} would also match an argument called hpMax. The first match wins, and null arguments
        // are passed over.
        for (int i = 0; i < count && !match; ++i)
            if (args[i] && args[i]->name && std::strlen(args[i]->name) == nameLength &&
                std::strncmp(args[i]->name, name, nameLength) == 0)
                match = args[i];
        if (match)
        {
            const char* value = match->getValueText();
            put(value, std::strlen(value));
        }
        else
            TOVK_LOG_ERROR(kCategory, "Parameter not found: %.*s", static_cast<int>(nameLength), name);
        p = close + 1;
    }
    gFormatBuffer[length] = '\0';
    return cLocalizedString(gFormatBuffer, FromFLOC);
}

} // namespace Tovk
