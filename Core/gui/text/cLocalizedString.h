#pragma once

namespace Tovk
{

/// Chooses the constructor that takes a text as it is, without looking it up.
enum FromFLOCHint
{
    FromFLOC
};

/// A text shown by a label or button: the translation of a key when a table holds it, else an owned
/// copy of what it was given. An owned text lives on the heap (malloc/free); a translated one points
/// into the table, which lives for the rest of the program.
class cLocalizedString
{
public:
    /// Looks the key up; an untranslated key is kept as an owned copy.
    explicit cLocalizedString(const char* key);
    /// Takes an owned copy of `text` as it is.
    cLocalizedString(const char* text, FromFLOCHint);
    cLocalizedString(const cLocalizedString& other);
    cLocalizedString& operator=(const cLocalizedString& other);
    ~cLocalizedString();

    const char* getText() const { return mText; }
    bool isOwned() const { return mOwned; }

private:
    static char* copyOf(const char* text);

    bool mOwned = false;
    const char* mText = nullptr;
};

/// printf into a 4096-byte buffer shared by every call (longer results are cut at 4095 characters),
/// returned as an owned copy.
cLocalizedString LocalizedStringPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace Tovk
