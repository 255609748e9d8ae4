#pragma once
// Data file names as the code and the data spell them: the string literals of C++ source text and
// the names embedded in data files that look like the names of game data.

#include <string>
#include <string_view>
#include <vector>

namespace datacoverage
{

/// The extensions of the files the game loads by name.
const std::vector<std::string>& dataExtensions();

/// A name of a data file: one path with a stem and one of the data extensions, made only of the
/// letters a path may use here. Log texts, formats and bare extensions are not.
bool isDataName(std::string_view text);

/// The source with its comments blanked out; string and character literals are kept as written.
std::string withoutComments(std::string_view source);

/// The contents of the string literals of the source (outside comments), with simple escapes read.
/// Adjacent literals stay separate.
std::vector<std::string> stringLiterals(std::string_view source);

/// The literals of the source that are data names.
std::vector<std::string> dataNamesInSource(std::string_view source);

/// Every maximal run of path letters in the bytes that is a data name: the names a data file carries,
/// whether it is text (JSON, XML, model text) or binary with names inside (levels, effects).
std::vector<std::string> dataNamesInBytes(std::string_view bytes);

} // namespace datacoverage
