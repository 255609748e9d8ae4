#include "cDescriptionLines.h"

#include <charconv>
#include <cmath>
#include <sstream>

std::vector<sDescriptionLine> splitDescription(const std::string& text)
{
    std::vector<sDescriptionLine> lines;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number)
    {
        // A comment starts a word, so that sharp notes such as G#3 stay whole.
        for (std::size_t at = line.find('#'); at != std::string::npos; at = line.find('#', at + 1))
            if (at == 0 || line[at - 1] == ' ' || line[at - 1] == '\t')
            {
                line.resize(at);
                break;
            }
        std::istringstream words(line);
        sDescriptionLine statement{number, {}};
        for (std::string word; words >> word;)
            statement.words.push_back(word);
        if (!statement.words.empty())
            lines.push_back(std::move(statement));
    }
    return lines;
}

bool readNumber(const std::string& word, double* value)
{
    // from_chars ignores the locale, so a description reads the same on every machine.
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, *value);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(*value);
}
