#pragma once
// The game's reflected classes written out by hand, apart from the registration code, so that the
// registration can be checked against them.

#include <utility>
#include <vector>

namespace leveltest
{

/// One property a class declares itself.
struct sOwnProperty
{
    const char* name;
    const char* kind;        ///< float, int, bool, vec3, string, action, event or link
    const char* value;       ///< The default in the table's form (see gameClasses()).
    const char* editor = ""; ///< Group, enum items, template selector, flags; "" for none.
};

struct sClassRow
{
    const char* name;
    const char* parent;
    std::vector<sOwnProperty> own = {};
    /// Inherited properties whose default the class's constructor changes: {name, new default}.
    std::vector<std::pair<const char*, const char*>> changed = {};
};

/// The 124 classes in registration order.
const std::vector<sClassRow>& gameClasses();

} // namespace leveltest
