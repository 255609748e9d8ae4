#pragma once

namespace Tovk
{
class cGameWorld;
}
class cGameWorldApocalypse;

/// The actor's world as the gameplay world (the free-roam world of every drive), or null for the
/// garage world, editor worlds and worlds without a level.
cGameWorldApocalypse* gameplayWorld(Tovk::cGameWorld* world);
