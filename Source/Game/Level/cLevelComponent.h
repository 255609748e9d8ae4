#pragma once

#include "Core/object/cObject.h"

namespace Tovk
{
class cChunkReader;
class cChunkWriter;
} // namespace Tovk

class cLevel;

/// A part of a level that is more than placed nodes (the terrain is one). The level reads each one
/// from its own chunk by class name, owns it once added, and creates and destroys it with its nodes.
/// The base does nothing; a component is a singleton unless it says otherwise.
class cLevelComponent : public Tovk::cObject
{
    TOVK_OBJECT(cLevelComponent, Tovk::cObject)
public:
    static void registerClass();

    cLevelComponent() = default;
    ~cLevelComponent() override = default;

    /// Reads the rest of the component's chunk; `levelFile` names the level for side files.
    virtual void readFromFile(Tovk::cChunkReader& reader, const char* levelFile, int version);
    virtual void saveToFile(Tovk::cChunkWriter& writer, const char* levelFile, bool saveSideFiles);
    virtual void create();
    /// `full` when the level is emptied, not only taken out of the world.
    virtual void destroy(bool full);
    /// A level holds at most one component of a singleton class.
    virtual bool isSingleton() const;

    cLevel* getLevel() const { return mLevel; }
    void setLevel(cLevel* level) { mLevel = level; }

protected:
    cLevel* mLevel = nullptr; ///< Set when the component joins a level; not owned.
};
