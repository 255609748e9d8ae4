#pragma once
// A scripted run: one command a line, read and checked whole before the game starts, so that a
// mistake in line 90 does not cost a run of 89 lines.

#include <string>
#include <vector>

namespace launcher
{

enum class eScriptOp
{
    Frames,    ///< count frames
    Tap,       ///< a touch down and up at x, y
    TouchDown, ///< pointer id at x, y
    TouchMove,
    TouchUp,
    KeyDown, ///< key: an SDL key code
    KeyUp,
    PadDown, ///< button: an SDL game-controller button
    PadUp,
    Pause,
    Resume,
    LoseContext,
    Shot, ///< path of the PNG file
    Quit,
};

struct ScriptCommand
{
    eScriptOp op = eScriptOp::Quit;
    int line = 0; ///< 1-based line in the file, for messages.
    long count = 0;
    int id = 0;
    float x = 0.0f; ///< Window pixels, y down.
    float y = 0.0f;
    int key = 0;
    int button = 0;
    std::string path;
};

class Script
{
public:
    /// Reads the file; coordinates must lie inside a window of the given size. On an error fills
    /// error with one line naming the file and line.
    bool load(const std::string& path, int windowWidth, int windowHeight, std::string& error);
    /// The same for text already in memory; name stands for the file in messages.
    bool parse(const std::string& text, const std::string& name, int windowWidth, int windowHeight,
               std::string& error);

    const std::vector<ScriptCommand>& commands() const { return mCommands; }

private:
    std::vector<ScriptCommand> mCommands;
};

} // namespace launcher
