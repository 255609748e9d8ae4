#pragma once

namespace Tovk
{
class cGameWorld;
}
class cGameWorldApocalypse;

/// The actor's world as the gameplay world, or null for the garage world, editor worlds and worlds
/// without a level.
///
/// The gameplay world's operations are not part of the game yet, so no world answers as one and the
/// actors' gameplay roads (death reports, script explosions, water splashes, the health-bar list)
/// stay quiet. When that world's code lands, this becomes a checked cast and the roads that wait on
/// it are named where they stand.
cGameWorldApocalypse* gameplayWorld(Tovk::cGameWorld* world);
