#pragma once

#include <string>
#include <vector>

/// One statement of a line-based description: its words and the line it stood on.
struct sDescriptionLine
{
    int number = 0;
    std::vector<std::string> words;
};

/// Splits a description into statements: one per line, words split at blanks, a word that starts with "#"
/// begins a comment to the end of the line, empty lines are dropped.
std::vector<sDescriptionLine> splitDescription(const std::string& text);

/// Reads a whole number in "." notation; false for anything else, including a trailing word part.
bool readNumber(const std::string& word, double* value);
