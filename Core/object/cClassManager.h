#pragma once

#include "Core/object/cClassInfo.h"

#include <vector>

namespace Tovk
{

/// The registry of reflected classes, filled once at start-up on the main thread: the engine's
/// classes while the engine is made, the game's later, then generateCastInfo() numbers the tree.
class cClassManager
{
public:
    /// Makes and appends the record of a class. A parent registered before it gives it that parent's
    /// properties first; a parent registered later is linked then, but gives no properties.
    static cClassInfo* addClass(const char* name, const char* parentName, cClassInfo::tFactory factory);
    /// Links every record still without a parent to the record its parent name names.
    static void checkParents();
    /// Numbers the class tree depth-first so that registry casts are one range test.
    static void generateCastInfo();
    /// False from the first registration after generateCastInfo(); casts then use the language's.
    static bool isCastInfoCurrent() { return msCastInfoCurrent; }

    /// The first record of that name; null when none (or for a null name).
    static cClassInfo* getClassInfo(const char* name);
    /// The record at `index` in registration order; null past the end.
    static cClassInfo* getClassInfo(unsigned index);
    static unsigned getClassCount();
    /// A new object of the first class of that name (use count 0; the caller owns it), or null.
    static cObject* create(const char* name);

private:
    static void numberSubtree(cClassInfo* record, int& counter);

    /// Every record, in registration order. Records live as long as the process: objects reach
    /// theirs through static pointers until the very end, so the list is never destroyed.
    static std::vector<cClassInfo*>& msClassInfos();
    static inline bool msCastInfoCurrent = false;
};

} // namespace Tovk
