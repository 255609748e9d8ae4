#pragma once

#include "Game/Audio/cSoundInstance.h"

#include <string>
#include <vector>

/// One typed effect: its recorded variants and the slots that limit how many copies sound at once.
class cSoundType
{
public:
    static constexpr int kSlotCount = 5;

    void addSoundVariant(const char* file, float volume);
    /// False, playing nothing, when every slot is busy or there is no variant.
    bool play(Tovk::vec3 position, float volume);
    bool play2D(float volume);
    void clearReferences();

    int getVariantCount() const { return static_cast<int>(mFiles.size()); }
    const std::string& getVariantFile(int index) const { return mFiles[index]; }
    float getVariantVolume(int index) const { return mVolumes[index]; }
    const cSoundInstance& getSlot(int index) const { return mSlots[index]; }

private:
    /// The first slot not playing, or null.
    cSoundInstance* freeSlot();
    /// A random variant, never the one played last while there is another.
    int chooseVariant();

    cSoundInstance mSlots[kSlotCount];
    std::vector<std::string> mFiles;
    std::vector<float> mVolumes; ///< Same order as mFiles.
    int mLastPlayed = -1;        ///< Index into mFiles; -1 before the first play.
};
