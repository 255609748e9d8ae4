#pragma once

#include "Core/object/cSingleton.h"
#include "Game/Terrain/eGroundType.h"

/// Maps the terrain's tile texture indices to ground types, loaded from levels/ground_types.json.
class cLevelResources : public cSingleton<cLevelResources>
{
public:
    static constexpr int kGroundTypeCount = 124;
    static constexpr const char* kGroundTypesFile = "levels/ground_types.json";

    /// Becomes the singleton and loads the ground types.
    cLevelResources();

    /// The ground type of a tile texture index; 0 for an index outside the table.
    int getGroundType(int index) const;
    /// Empties the table and fills it from the file; bad entries are logged and stay 0.
    void loadGroundTypes();

private:
    int mGroundTypes[kGroundTypeCount] = {}; ///< eGroundType by tile texture index.
};
