#pragma once

#include "Core/math/vec3.h"
#include "Core/object/cSingleton.h"
#include "Game/Audio/cSoundType.h"
#include "Game/Audio/eSoundTypes.h"

/// Plays the game's typed sound effects: each request picks a variant of the effect, not the one
/// played last, and at most five copies of one effect sound at once. Main thread only.
class cSoundMgr : public cSingleton<cSoundMgr>
{
public:
    /// Appends the variants of every "snd" member of the file to its effect, in file order.
    void loadTypes(const char* file);

    /// False when the effect has no variants or all its copies are busy.
    bool playSound(eSoundTypes::Enum type, Tovk::vec3 position, float volume);
    bool playSound2D(eSoundTypes::Enum type, float volume);
    void clearReferences();

    /// Null for an id outside the table.
    cSoundType* getType(int type);

private:
    cSoundType mTypes[eSoundTypes::Count];
};
