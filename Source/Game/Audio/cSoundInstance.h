#pragma once

#include "Core/audio/cSoundSource.h"
#include "Core/math/vec3.h"
#include "Core/object/weak_ptr.h"

/// One slot of a sound effect: the audio engine's source that plays it, held weakly, so that the
/// slot frees itself as soon as the engine lets go of a finished source.
class cSoundInstance
{
public:
    void play(const char* file, Tovk::vec3 position, bool loop, float volume);
    void play2D(const char* file, bool loop, float volume);
    bool isPlaying() const { return !mSource.expired(); }
    void clearReference() { mSource.reset(); }
    /// The source while it lives, to steer it; null afterwards.
    Tovk::cSoundSource* getSource() const { return mSource.get(); }

private:
    Tovk::weak_ptr<Tovk::cSoundSource> mSource;
};
