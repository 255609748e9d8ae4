/*
 * Wraps one effect file of the particle library as a GUI resource, with mFile as the single sign
 * of whether there is anything to use. A load parses the bytes through a cParticleFileIO and then
 * makes the textures; unload undoes both in reverse. The emitter queries all cope with a null
 * mFile, so they may be called before a load or after a failed one.
 */
#include "Core/gui/resources/cParticle2DFile.h"

#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/resources/cParticleFileIO.h"
#include "particles/MoteParticles/IMoteFile.h"
#include "particles/MoteParticles/IMoteParticleEmitterPrototype.h"
#include "particles/MoteParticles/IMoteParticleLibrary.h"

namespace Tovk
{

cParticle2DFile::~cParticle2DFile()
{
    // During destruction the call resolves to this class's own unload, and a base destructor could
    // no longer reach it.
    unload();
}

bool cParticle2DFile::load(void* data, unsigned size)
{
    // A reload drops the previous file first, so a failed load leaves the resource empty rather
    // than holding the old effect.
    unload();
    cGuiManager* manager = cGuiManager::mSingleton;
    MoteParticles::IMoteParticleLibrary* library = manager ? manager->getParticleLibrary() : nullptr;
    if (!library || !data)
        return false;
    // The reader works directly on the caller's block without copying it, and exists only until
    // this function returns.
    cParticleFileIO io(data, long(size));
    mFile = library->LoadMoteFile(&io);
    // Bytes that are no effect file leave the resource unloaded, so that its owner sees the failure
    // rather than a widget that silently never shows anything.
    if (!mFile)
        return false;
    mFile->CreateTextures();
    setLoaded(true);
    return true;
}

bool cParticle2DFile::unload()
{
    const bool wasLoaded = isLoaded();
    if (mFile)
    {
        // The textures go while the file object that made them still exists.
        mFile->DestroyTextures();
        delete mFile;
        mFile = nullptr;
    }
    setLoaded(false);
    return wasLoaded;
}

bool cParticle2DFile::reuploadDeviceResources()
{
    // The parsed file is kept and only its textures are remade, so the effect's bytes are not
    // needed again. With no file there is nothing to do, which also counts as success.
    if (mFile)
    {
        mFile->InvalidateTextures();
        mFile->DestroyTextures();
        mFile->CreateTextures();
    }
    return true;
}

MoteParticles::IMoteParticleEmitter* cParticle2DFile::createEmitter(const char* name)
{
    if (!mFile)
        return nullptr;
    // A file without emitters yields a null name here, and the result is then null as well.
    if (!name)
        name = getFileEmitterName(0);
    return name ? mFile->CreateEmitter(name) : nullptr;
}

unsigned cParticle2DFile::getFileEmitterCount() const
{
    if (!mFile)
        return 0;
    const int count = mFile->GetFileEmitters();
    // A negative count becomes 0; cast straight to unsigned, -1 would pass every range check as a
    // huge count.
    return count > 0 ? unsigned(count) : 0;
}

const char* cParticle2DFile::getFileEmitterName(unsigned i) const
{
    // This also covers a missing file, whose count is 0, so mFile is not null below.
    if (i >= getFileEmitterCount())
        return nullptr;
    MoteParticles::IMoteParticleEmitterPrototype* prototype = mFile->GetFileEmitter(int(i));
    return prototype ? prototype->GetName() : nullptr;
}

} // namespace Tovk
