#pragma once
// Where a data name is used and where the game looks for it: the folders it puts before a bare
// name, the names it composes at run time, and the names that are no data.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace datacoverage
{

/// One use of a data name: the name as written and where it was written (a source file, or the data
/// file that names it).
struct sNameUse
{
    std::string name;
    std::string where;
    std::string folder; ///< The folder of the data file that names it; empty for a use in code.
};

/// The names a use may be found under, first the one the game tries first: the name itself, the
/// naming data file's folder before it, the folders the loaders put before a bare name of its kind,
/// and the JPEG that the GUI's picture loader takes for a missing PNG.
std::vector<std::string> candidatesFor(const sNameUse& use);

/// The uses none of whose candidates exists, in the order given, each name once.
std::vector<sNameUse> missingNames(const std::vector<sNameUse>& uses,
                                   const std::function<bool(const std::string&)>& exists);

/// Literals of the code that only make data names together with other text at run time; the
/// composed names are added by composedNames() instead.
bool isNameFragment(std::string_view literal);

/// Names the code spells but that are no game data, each with the reason.
bool isNotData(std::string_view name);

/// The name the game asks its loaders for when the code spells `use`: the splash state asks the GUI
/// for the PNG of its pictures' JPEG names (and the GUI then takes the JPEG when no PNG is there).
std::string nameAskedFor(const sNameUse& use);

/// The names the code composes at run time from the given uses (level side files, fixed-font pages)
/// and from the tables it composes them from (`cachedSoundsSource`: the text of the source that
/// holds the cached sound table).
std::vector<sNameUse> composedNames(const std::vector<sNameUse>& uses,
                                    const std::function<std::string(const std::string&)>& bytesOf,
                                    const std::string& cachedSoundsSource,
                                    const std::string& cachedSoundsWhere);

} // namespace datacoverage
