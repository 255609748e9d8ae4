/*
 * Turns the text of a run script into a list of checked commands, one for each line that holds
 * one. Script::load reads the whole file and passes the text to Script::parse, which splits a line
 * into words at white space and gives them to a fresh LineParser. The parser picks a handler by
 * the first word, and the handler checks the word count before it converts and range-checks the
 * arguments into a ScriptCommand. The first bad line ends the parse, and its problem comes back
 * with the script's name and line number in front.
 */
#include "Script.h"

#include <SDL.h>

#include <charconv>
#include <fstream>
#include <sstream>

namespace launcher
{
namespace
{

// Small enough for a long of 32 bits; at 60 frames a second it is about 19 days of play.
constexpr long kMaxFramesPerCommand = 100000000;

// The words of one line and the checks on them. A check that returns false has filled problem
// first, so callers can pass the false straight on. words must not be empty, since parse() and
// wordCount() read words[0]; the other words may be indexed only after wordCount() has agreed.
struct LineParser
{
    std::vector<std::string> words;
    int windowWidth = 0;
    int windowHeight = 0;
    std::string problem;

    // wanted includes the command word itself: "tap 10" fails wordCount(3) and is told that 'tap'
    // takes 2 argument(s).
    bool wordCount(size_t wanted)
    {
        if (words.size() == wanted)
            return true;
        problem = "'" + words[0] + "' takes " + std::to_string(wanted - 1) + " argument(s)";
        return false;
    }

    // The number must fill the whole word: for "12px" from_chars stops at the p, so ptr is not
    // end. A leading plus sign and a value too large for T are refused with the same message.
    template <typename T> bool number(size_t index, T& value)
    {
        const std::string& text = words[index];
        const char* end = text.data() + text.size();
        auto [ptr, ec] = std::from_chars(text.data(), end, value);
        if (ec == std::errc() && ptr == end)
            return true;
        problem = "'" + text + "' is no number";
        return false;
    }

    // Zero is inside and the window's size is outside: at width 1280, x may be 1279.5 but not
    // 1280. from_chars also reads "nan" as a float; it fails these comparisons and is refused as
    // well.
    bool point(size_t index, ScriptCommand& command)
    {
        if (!number(index, command.x) || !number(index + 1, command.y))
            return false;
        if (command.x >= 0.0f && command.y >= 0.0f && command.x < static_cast<float>(windowWidth) &&
            command.y < static_cast<float>(windowHeight))
            return true;
        problem = "point " + words[index] + " " + words[index + 1] + " lies outside the " +
                  std::to_string(windowWidth) + "x" + std::to_string(windowHeight) + " window";
        return false;
    }

    /// "down" or "up" in words[1]; picks the matching operation.
    bool direction(eScriptOp down, eScriptOp up, ScriptCommand& command)
    {
        if (words[1] == "down" || words[1] == "up")
        {
            command.op = words[1] == "down" ? down : up;
            return true;
        }
        problem = "'" + words[0] + "' wants down or up, not '" + words[1] + "'";
        return false;
    }

    // A count of 0 is valid and draws nothing.
    bool frames(ScriptCommand& command)
    {
        command.op = eScriptOp::Frames;
        if (!wordCount(2) || !number(1, command.count))
            return false;
        if (command.count >= 0 && command.count <= kMaxFramesPerCommand)
            return true;
        problem = "frame count " + words[1] + " is out of range";
        return false;
    }

    bool touch(ScriptCommand& command)
    {
        if (!wordCount(5))
            return false;
        if (words[1] == "move")
            command.op = eScriptOp::TouchMove;
        else if (!direction(eScriptOp::TouchDown, eScriptOp::TouchUp, command))
        {
            // Replaces the message direction() has just written, which does not mention move.
            problem = "'touch' wants down, move or up, not '" + words[1] + "'";
            return false;
        }
        if (!number(2, command.id) || !point(3, command))
            return false;
        if (command.id >= 0)
            return true;
        problem = "touch id " + words[2] + " is negative";
        return false;
    }

    bool key(ScriptCommand& command)
    {
        if (!wordCount(3) || !direction(eScriptOp::KeyDown, eScriptOp::KeyUp, command))
            return false;
        // A key name with a space in it, such as Left Shift, makes four words of the line and has
        // already failed the count.
        command.key = SDL_GetKeyFromName(words[2].c_str());
        if (command.key != SDLK_UNKNOWN)
            return true;
        problem = "unknown key '" + words[2] + "'";
        return false;
    }

    bool pad(ScriptCommand& command)
    {
        if (!wordCount(3) || !direction(eScriptOp::PadDown, eScriptOp::PadUp, command))
            return false;
        // Takes SDL's own button names, such as "a" or "dpup".
        command.button = SDL_GameControllerGetButtonFromString(words[2].c_str());
        if (command.button != SDL_CONTROLLER_BUTTON_INVALID)
            return true;
        problem = "unknown controller button '" + words[2] + "'";
        return false;
    }

    // op is set even when the count is wrong; Script::parse drops the command in that case.
    bool bare(eScriptOp op, ScriptCommand& command)
    {
        command.op = op;
        return wordCount(1);
    }

    bool parse(ScriptCommand& command)
    {
        const std::string& name = words[0];
        if (name == "frames")
            return frames(command);
        if (name == "tap")
        {
            command.op = eScriptOp::Tap;
            return wordCount(3) && point(1, command);
        }
        if (name == "touch")
            return touch(command);
        if (name == "key")
            return key(command);
        if (name == "pad")
            return pad(command);
        if (name == "shot")
        {
            command.op = eScriptOp::Shot;
            if (!wordCount(2))
                return false;
            // Only taken over here: whether the file can be written shows when the shot runs.
            command.path = words[1];
            return true;
        }
        if (name == "pause")
            return bare(eScriptOp::Pause, command);
        if (name == "resume")
            return bare(eScriptOp::Resume, command);
        if (name == "lose-context")
            return bare(eScriptOp::LoseContext, command);
        if (name == "quit")
            return bare(eScriptOp::Quit, command);
        problem = "unknown command '" + name + "'";
        return false;
    }
};

} // namespace

bool Script::load(const std::string& path, int windowWidth, int windowHeight, std::string& error)
{
    // Binary mode keeps a carriage return before the line end, but the word split treats it as
    // white space, so it never reaches a word.
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        error = "cannot read the script '" + path + "'";
        return false;
    }
    std::stringstream text;
    // An empty file sets text's fail bit, yet str() still returns an empty string, and the script
    // loads with no commands.
    text << file.rdbuf();
    return parse(text.str(), path, windowWidth, windowHeight, error);
}

bool Script::parse(const std::string& text, const std::string& name, int windowWidth, int windowHeight,
                   std::string& error)
{
    // A second parse starts afresh. After an error the list still holds the commands before the
    // bad line, so use it only when the result is true.
    mCommands.clear();
    std::istringstream lines(text);
    std::string line;
    // Skipped lines count too, so the number matches what an editor shows.
    for (int number = 1; std::getline(lines, line); ++number)
    {
        LineParser parser;
        parser.windowWidth = windowWidth;
        parser.windowHeight = windowHeight;
        // Only a first word that starts with # makes a comment; "tap 5 5 # here" has five words
        // and fails the count.
        std::istringstream wordStream(line);
        for (std::string word; wordStream >> word;)
            parser.words.push_back(word);
        // Blank lines and comments let a script explain itself.
        if (parser.words.empty() || parser.words[0][0] == '#')
            continue;
        ScriptCommand command;
        command.line = number;
        if (!parser.parse(command))
        {
            error = name + ":" + std::to_string(number) + ": " + parser.problem;
            return false;
        }
        mCommands.push_back(std::move(command));
    }
    return true;
}

} // namespace launcher
