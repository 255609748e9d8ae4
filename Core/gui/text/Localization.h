#pragma once

#include "Core/gui/text/cLocalizedString.h"

namespace Tovk
{

/// One named argument of LocalizedStringFmt_.
struct sFmtArg
{
    static constexpr unsigned char kInlineValue = 2; ///< The value text follows the kind byte in memory.

    const char* name = nullptr;
    unsigned char kind = 0;
    const char* value = nullptr; ///< Used unless the kind is kInlineValue.

    /// The argument's text, wherever it is stored.
    const char* getValueText() const;
};

/// The translation of `key` in the current language. Without a table, or for an empty key, the key
/// itself (not found). A key the table lacks comes back as "::key::" (not found), from a 4096-byte
/// buffer shared by every call.
const char* localize(const char* key, bool* notFound);
/// Whether a table is loaded and holds the key.
bool isLocalized(const char* key);
/// Selects the language of `code`; an unknown code selects language 0 and is logged.
void setLocalizationLanguage(const char* code);
/// Loads a tab-separated table (a key and up to ten texts a line) and selects the language.
void initLocalization(const char* file, const char* language);
/// Replaces every {name} in `format` with the text of the argument of that name; "{{" gives "{" and
/// "{#" stays as it is. An unknown name is logged and dropped.
cLocalizedString LocalizedStringFmt_(const char* format, int count, sFmtArg** args);

} // namespace Tovk
