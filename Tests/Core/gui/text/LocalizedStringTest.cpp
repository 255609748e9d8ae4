/*
 * Checks text lookup and the string type built on it, first with no table loaded and then with a
 * small tab-separated one written to disk. The loaded table and the current language are state of
 * the whole process, so the test that loads the table has to come after those that expect none.
 */
#include "Core/gui/text/Localization.h"
#include "Core/gui/text/cLocalizedString.h"
#include "Support/GameFolders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

namespace
{

using Tovk::cLocalizedString;

// Without a table (these run first: a loaded table stays for the rest of the process).

TEST(LocalizedString, WithoutATableEveryTextIsAnOwnedCopy)
{
    const char* key = "PLAY";
    cLocalizedString play(key);
    EXPECT_STREQ(play.getText(), "PLAY");
    EXPECT_TRUE(play.isOwned());
    EXPECT_NE(play.getText(), key);

    cLocalizedString copy(play);
    EXPECT_TRUE(copy.isOwned());
    EXPECT_STREQ(copy.getText(), "PLAY");
    EXPECT_NE(copy.getText(), play.getText());

    // Assigns over a string that already has a text, then to itself, where the source must survive
    // its own replacement.
    cLocalizedString other("BACK", Tovk::FromFLOC);
    other = play;
    EXPECT_STREQ(other.getText(), "PLAY");
    EXPECT_NE(other.getText(), play.getText());
    other = other;
    EXPECT_STREQ(other.getText(), "PLAY");

    // EXPECT_EQ compares the addresses here: without a table, localize gives back the key pointer
    // itself and not a copy.
    bool notFound = false;
    EXPECT_EQ(Tovk::localize(key, &notFound), key);
    EXPECT_TRUE(notFound);
    EXPECT_FALSE(Tovk::isLocalized(key));
}

TEST(LocalizedString, PrintfFormatsIntoAnOwnedTextCutAt4095)
{
    const cLocalizedString five = Tovk::LocalizedStringPrintf("%d", 5);
    EXPECT_STREQ(five.getText(), "5");
    EXPECT_TRUE(five.isOwned());

    const std::string longText(5000, 'x');
    const cLocalizedString cut = Tovk::LocalizedStringPrintf("%s", longText.c_str());
    EXPECT_EQ(std::strlen(cut.getText()), 4095u);
    EXPECT_STREQ(five.getText(), "5") << "an earlier result does not share the buffer";
}

TEST(LocalizedString, NamedParametersReplaceTheirBraces)
{
    Tovk::sFmtArg name{"name", 0, "Bob"};
    // The inline form keeps the text right after the kind byte.
    alignas(Tovk::sFmtArg) unsigned char storage[sizeof(Tovk::sFmtArg) + 8] = {};
    auto* inlined = new (storage) Tovk::sFmtArg{"gems", Tovk::sFmtArg::kInlineValue, nullptr};
    // Three bytes: both digits and the terminating zero.
    std::memcpy(&inlined->kind + 1, "42", 3);
    Tovk::sFmtArg* args[] = {&name, inlined};

    // A doubled brace gives a single one, {#y} stays as written, and a name without an argument
    // becomes nothing.
    const cLocalizedString text =
        Tovk::LocalizedStringFmt_("Hi {name}: {gems} gems, {{x} {#y} {missing}!", 2, args);
    EXPECT_STREQ(text.getText(), "Hi Bob: 42 gems, {x} {#y} !");
    EXPECT_TRUE(text.isOwned());
}

/// Writes a table into the test's data folder, where the file manager finds it.
class LocalizationTable : public ::testing::Test
{
protected:
    void write(const std::string& name, const std::string& bytes)
    {
        // The stream is a temporary, so the file is closed and complete when this statement ends.
        std::ofstream(folders.data() / name, std::ios::binary) << bytes;
    }
    testsupport::GameFolders folders{"localization"};
};

TEST_F(LocalizationTable, KeysGiveTheTextOfTheCurrentLanguage)
{
    // A byte-order mark, lines ended by CR LF or CR alone, escapes, a line without key, missing texts.
    write("strings.tsv", "\xEF\xBB\xBF"
                         "PLAY\tPlay\tSpielen\r\n"
                         "\tno key\r\n"
                         "MULTI\tone\\ntwo\t\\x41\\q\r"
                         "CUT\t\\x4\t\\\r\n"
                         "LAST\tlast");
    // Column 1 is English and column 2 German. For MULTI, \x41 is the letter A and the unknown
    // escape \q loses its backslash, giving "Aq"; LAST has no second column.
    Tovk::initLocalization("strings.tsv", "de");

    bool notFound = true;
    EXPECT_STREQ(Tovk::localize("PLAY", &notFound), "Spielen");
    EXPECT_FALSE(notFound);
    EXPECT_STREQ(Tovk::localize("MULTI", nullptr), "Aq");
    EXPECT_STREQ(Tovk::localize("LAST", nullptr), "!!MISSING!!");
    EXPECT_STREQ(Tovk::localize("CUT", nullptr), "\\") << "a backslash at the end of a field stays";
    EXPECT_STREQ(Tovk::localize("NOPE", &notFound), "::NOPE::");
    EXPECT_TRUE(notFound);
    EXPECT_TRUE(Tovk::isLocalized("PLAY"));
    // The table's line without a key must not become an entry for the empty key.
    EXPECT_FALSE(Tovk::isLocalized(""));

    const cLocalizedString play("PLAY");
    EXPECT_FALSE(play.isOwned()) << "a translation points into the table";
    const cLocalizedString missing("NOPE");
    EXPECT_TRUE(missing.isOwned());
    EXPECT_STREQ(missing.getText(), "::NOPE::");

    Tovk::setLocalizationLanguage("en");
    EXPECT_STREQ(Tovk::localize("MULTI", nullptr), "one\ntwo");
    EXPECT_STREQ(Tovk::localize("CUT", nullptr), "x4") << "a short byte escape is unsupported";
    Tovk::setLocalizationLanguage("tlh");
    EXPECT_STREQ(Tovk::localize("PLAY", nullptr), "Play") << "an unknown code selects language 0";
    // The string points into the table, so a change of language must leave the other languages'
    // texts in place.
    EXPECT_STREQ(play.getText(), "Spielen") << "a string keeps the text it was made with";
}

} // namespace
