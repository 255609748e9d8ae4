/*
 * Starts a sound through the audio engine when the activate action fires, either flat or at the
 * actor's position. Volume and position are read at that moment, so later changes to the actor
 * reach only the next sound.
 */
#include "Game/Actors/Props/cActorSoundSource.h"

#include "Core/audio/cAudioEngine.h"
#include "Core/audio/cSoundSource.h"
#include "Core/object/cClassRegistration.h"
#include "Core/world/cGameWorld.h"

void cActorSoundSource::registerClass()
{
    Tovk::cAttributes action;
    action.flags = Tovk::cAttributes::kActorScript | Tovk::cAttributes::kActorAction;
    Reflect::begin();
    Reflect::property("2D", &cActorSoundSource::get2D, &cActorSoundSource::set2D);
    Reflect::property("Volume", &cActorSoundSource::getVolume, &cActorSoundSource::setVolume);
    Reflect::property("SoundFile", &cActorSoundSource::getSoundFile, &cActorSoundSource::setSoundFile);
    Reflect::action("activate", &cActorSoundSource::activate, action);
}

cActorSoundSource::cActorSoundSource() = default;

cActorSoundSource::~cActorSoundSource() = default;

// A null world takes the plain cActor path as well, so cActorMesh::create runs only with a world
// that shows editor models.
void cActorSoundSource::create(Tovk::cGameWorld* world)
{
    // In play the emitter is only a place: its marker model shows in the editor alone.
    if (world && (world->isEditorMode() || world->showsEditorModels()))
        Tovk::cActorMesh::create(world);
    else
        Tovk::cActor::create(world);
}

void cActorSoundSource::activate(int, const void*)
{
    // Without an audio engine or a file name the action does nothing.
    Tovk::cAudioEngine* audio = Tovk::cAudioEngine::mSingleton;
    if (!audio || mSoundFile.empty())
        return;
    Tovk::cSoundSource* source = nullptr;
    if (m2D)
    {
        source = audio->playSound2D(mSoundFile.c_str(), 0);
    }
    else
    {
        source = audio->playSound3D(mSoundFile.c_str(), 0);
        // The play call may give null, so the source is tested before its position and volume are
        // set.
        if (source)
            source->setPosition(mPosition.x, mPosition.y, mPosition.z);
    }
    if (source)
        source->setVolume(mVolume);
}
