#pragma once

#include "Core/object/cSingleton.h"

/// Ground types of the terrain's surfaces; fixed values stored in levels/ground_types.json by name.
namespace eGroundType
{
enum Enum
{
    None = 0,
    Snow = 1,
    Sand = 2,
    Grass = 3,
    Asphalt = 4,
    Rock = 5,
};
} // namespace eGroundType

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
