/*
 * Plays an effect by pairing a free slot with a randomly drawn variant. Both play methods find the
 * slot first, then remember the variant's index so that the next draw can avoid it.
 */
#include "Game/Audio/cSoundType.h"

#include <cstdlib>

void cSoundType::addSoundVariant(const char* file, float volume)
{
    mFiles.emplace_back(file ? file : "");
    mVolumes.push_back(volume);
}

cSoundInstance* cSoundType::freeSlot()
{
    for (cSoundInstance& slot : mSlots)
        if (!slot.isPlaying())
            return &slot;
    return nullptr;
}

int cSoundType::chooseVariant()
{
    const int count = getVariantCount();
    // The modulo needs at least one variant; both callers test mFiles for that beforehand.
    int index = static_cast<int>(lrand48() % count);
    // With three variants and 2 played last, drawing 2 again gives (2 + 1) % 3 = 0. A lone variant
    // gives (0 + 1) % 1 = 0 and repeats.
    if (index == mLastPlayed)
        index = (index + 1) % count;
    return index;
}

bool cSoundType::play(Tovk::vec3 position, float volume)
{
    cSoundInstance* slot = freeSlot();
    if (!slot || mFiles.empty())
        return false;
    const int index = chooseVariant();
    slot->play(mFiles[index].c_str(), position, false, mVolumes[index] * volume);
    mLastPlayed = index;
    return true;
}

bool cSoundType::play2D(float volume)
{
    cSoundInstance* slot = freeSlot();
    if (!slot || mFiles.empty())
        return false;
    const int index = chooseVariant();
    slot->play2D(mFiles[index].c_str(), false, mVolumes[index] * volume);
    mLastPlayed = index;
    return true;
}

void cSoundType::clearReferences()
{
    // A slot whose source is gone already counts as free; this only drops those dead references.
    for (cSoundInstance& slot : mSlots)
        if (!slot.isPlaying())
            slot.clearReference();
}
