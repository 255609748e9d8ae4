#pragma once

#include <string>
#include <vector>

namespace Tovk
{

class cObject;
class cProperty;

/// The registry's record of one class: its names, factory, properties and place in the cast
/// numbering. Made by cClassManager::addClass and kept for the life of the process.
class cClassInfo
{
public:
    using tFactory = cObject* (*)();

    cClassInfo(const char* name, const char* parentName, tFactory factory);

    /// A new object of the class with use count 0 (the caller owns it); null without a factory.
    cObject* create() const;
    /// Appends a property; the class keeps it for the life of the process.
    void addProperty(cProperty* property);
    /// The first property of that name, inherited ones included; null when there is none.
    cProperty* getProperty(const std::string& name) const;
    /// The class that declared property `index`: an ancestor for inherited ones; null for an index
    /// outside the list.
    cClassInfo* getPropertyDefClass(int index);

    const std::string& getName() const { return mName; }
    const std::string& getParentName() const { return mParentName; }
    cClassInfo* getParent() const { return mParent; }
    tFactory getFactory() const { return mFactory; }
    const std::vector<cProperty*>& getProperties() const { return mProperties; }
    int getInheritedPropertyCount() const { return mInheritedPropertyCount; }
    int getCastId() const { return mCastId; }
    int getCastRange() const { return mCastRange; }

private:
    friend class cClassManager;

    std::string mName;
    std::string mParentName;
    cClassInfo* mParent = nullptr; ///< Null until a class of mParentName is registered.
    tFactory mFactory = nullptr;
    std::vector<cProperty*> mProperties; ///< The parent's first, then the class's own.
    int mInheritedPropertyCount = 0;     ///< How many came from the parent when the class was added.
    int mCastId = -1;                    ///< Depth-first number in the class tree; -1 until numbered.
    int mCastRange = 0;                  ///< Number of classes below this one.
};

} // namespace Tovk
