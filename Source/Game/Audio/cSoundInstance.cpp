/*
 * Asks the audio engine for a source, with or without a position, notes it in the slot's weak
 * reference and then sets its volume. Without an engine the slot is left as it was.
 */
#include "Game/Audio/cSoundInstance.h"

#include "Core/audio/cAudioEngine.h"
#include "Core/audio/cSoundSource.h"

namespace
{
unsigned loopFlags(bool loop)
{
    return loop ? static_cast<unsigned>(Tovk::eSoundFlags::Loop) : 0u;
}
} // namespace

void cSoundInstance::play(const char* file, Tovk::vec3 position, bool loop, float volume)
{
    Tovk::cAudioEngine* audio = Tovk::cAudioEngine::mSingleton;
    if (!audio)
        return;
    Tovk::cSoundSource* source = audio->playSound3D(file, loopFlags(loop));
    // Stored before the null test, so a request that yields no source also replaces the slot's
    // former reference.
    mSource = source;
    if (!source)
        return;
    source->setPosition(position.x, position.y, position.z);
    source->setVolume(volume);
}

void cSoundInstance::play2D(const char* file, bool loop, float volume)
{
    Tovk::cAudioEngine* audio = Tovk::cAudioEngine::mSingleton;
    if (!audio)
        return;
    Tovk::cSoundSource* source = audio->playSound2D(file, loopFlags(loop));
    mSource = source;
    if (source)
        source->setVolume(volume);
}
