#pragma once

#include <string>

namespace Tovk
{

/// A world's material slot: two surface values and two names. The game world's material hooks may
/// fill them; the engine itself reads none of them.
struct cPhysicsMaterial
{
    float friction = 0.5f;    ///< Coefficient, 0 and up.
    float restitution = 0.5f; ///< 0 (no bounce) to 1.
    std::string name;         ///< The material's name in the game data.
    std::string sound;        ///< Impact sound the game may play for it.
};

} // namespace Tovk
