/*
 * Starts a 2D sound on update, ignoring the progress, then sets volume and pitch on the source it
 * gets back.
 */
#include "Game/Gui/cGuiPlaySoundAction.h"

#include "Core/audio/cAudioEngine.h"
#include "Core/audio/cSoundSource.h"

// A null file becomes an empty name, which update skips.
cGuiPlaySoundAction::cGuiPlaySoundAction(const char* file, float volume, float pitch)
    : mFile(file ? file : ""), mVolume(volume), mPitch(pitch)
{
}

void cGuiPlaySoundAction::update(float)
{
    Tovk::cAudioEngine* audio = Tovk::cAudioEngine::mSingleton;
    if (mFile.empty() || !audio)
        return;
    if (Tovk::cSoundSource* source = audio->playSound2D(mFile.c_str(), 0))
    {
        source->setVolume(mVolume);
        source->setPitch(mPitch);
    }
}
