#pragma once

#include "Core/world/cActorMesh.h"

#include <string>

/// Plays its sound file once each time a level link fires its action; no model or body in play.
class cActorSoundSource : public Tovk::cActorMesh
{
    TOVK_OBJECT(cActorSoundSource, Tovk::cActorMesh)
public:
    static void registerClass();

    cActorSoundSource();
    ~cActorSoundSource() override;

    void create(Tovk::cGameWorld* world) override;

    /// Level action: plays the sound once; the actor keeps no hold on it.
    void activate(int parameterType, const void* parameter);

    bool get2D() const { return m2D; }
    void set2D(bool on) { m2D = on; }
    float getVolume() const { return mVolume; }
    void setVolume(float volume) { mVolume = volume; }
    std::string getSoundFile() const { return mSoundFile; }
    void setSoundFile(const char* file) { mSoundFile = file ? file : ""; }

protected:
    bool m2D = true; ///< Without position.
    float mVolume = 1.0f;
    std::string mSoundFile;
};
