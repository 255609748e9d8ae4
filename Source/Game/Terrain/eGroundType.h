#pragma once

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
    Water = 6, ///< Never in the table: the kind a wheel reports below the water level.
};
} // namespace eGroundType
