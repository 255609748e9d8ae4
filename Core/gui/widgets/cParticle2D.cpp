/*
 * Steps a particle emitter from a scheduled update and renders it in between the GUI's own draws.
 * The constructors obtain a file and create the emitter from it; without an emitter, update and
 * draw return at once. The update moves and tints the emitter and takes the widget off its parent
 * once a finite effect has run out, if that was asked for. Drawing lends the GUI's view, transform
 * and program to the particle device, through which the emitter renders.
 */
#include "Core/gui/widgets/cParticle2D.h"

#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/render/cGuiMaterialBgfx.h"
#include "Core/gui/render/cGuiRenderer.h"
#include "Core/object/cClassRegistration.h"
#include "particles/MoteParticles/IMoteParticleEmitter.h"
#include "r3d-bgfx/mote/CGraphics_R3D.h"

namespace Tovk
{

cParticle2D::cParticle2D()
{
    init();
}

cParticle2D::cParticle2D(const char* file, char* emitterName)
{
    init();
    if (cGuiManager* manager = cGuiManager::mSingleton; manager && file)
        mParticleFile = manager->loadResource<cParticle2DFile>(file, false);
    createEmitter(emitterName);
}

cParticle2D::cParticle2D(cParticle2DFile* file, char* emitterName) : mParticleFile(file)
{
    init();
    createEmitter(emitterName);
}

// The emitter is released before the file that created it.
cParticle2D::~cParticle2D()
{
    mEmitter.reset();
    mParticleFile = nullptr;
}

void cParticle2D::init()
{
    mTime = 0.0f;
    mRemoveOnFinish = false;
    mStarted = false;
    mPaused = false;
    mEmit = true;
    setActive(false);
    setMaterial(kMaterialName);
    schedule(this, &cParticle2D::update, 0.0f, false);
}

// mParticleFile must be set by now; a missing or unloaded file leaves the emitter null.
void cParticle2D::createEmitter(char* emitterName)
{
    if (mParticleFile && mParticleFile->isLoaded())
        mEmitter.reset(mParticleFile->createEmitter(emitterName));
}

void cParticle2D::registerClass()
{
    cAttributes update;
    update.groupName = "Update";
    Reflect::begin();
    Reflect::property("RemoveOnFinish", &cParticle2D::getRemoveOnFinish, &cParticle2D::setRemoveOnFinish,
                      false, update);
    Reflect::property("Paused", &cParticle2D::getPaused, &cParticle2D::setPaused, false, update);
}

void cParticle2D::setEmitterScale(float scale)
{
    if (mEmitter)
        mEmitter->SetScale(scale);
}

void cParticle2D::update(float dt)
{
    // A pause also stops mTime, so the effect resumes where it was.
    if (!mEmitter || mPaused)
        return;
    mTime += dt;
    mEmitter->Move(mTime, dt);
    mEmitter->Prepare(mTime, dt, mEmitterPos.x, mEmitterPos.y, 0.0f, mEmit);
    const sGuiColor3f color = getColor();
    mEmitter->SetTintColor(color.r, color.g, color.b, getOpacity());

    const bool hasParticles = mEmitter->HasParticles();
    if (hasParticles)
        mStarted = true;
    if (hasParticles || mEmitter->HasInfiniteLife())
        return;
    // An emitter may have no particles yet in its first frames; mStarted keeps the widget from
    // being removed before the effect has shown any.
    if (mRemoveOnFinish && mStarted)
        removeFromParent();
}

void cParticle2D::draw(cGuiRenderer* renderer)
{
    cGuiManager* manager = cGuiManager::mSingleton;
    MoteParticles::CGraphics_R3D* device = manager ? manager->getParticleDevice() : nullptr;
    if (!mEmitter || !device)
        return;
    cGuiMaterial* material = _getMaterialToUse();
    renderer->setMaterial(material, true);
    renderer->uploadMaterialData();
    // The particles carry the tint in their vertex colours; the material's colour would otherwise be
    // whatever the widget drawn before left, the batches' doubling colour among them.
    renderer->setColor(1.0f, 1.0f, 1.0f, 1.0f);
    device->SetDrawParams(false, renderer->getView(), 0, renderer->getTransform());
    renderer->applyMaterial();
    // A submit consumes the bound program, and an effect with several layers draws once per layer:
    // the device binds the material's program again for each of them.
    const auto* bgfxMaterial = dynamic_cast<const cGuiMaterialBgfx*>(material);
    device->SetProgram({bgfxMaterial ? bgfxMaterial->getProgram() : bgfx::kInvalidHandle});
    mEmitter->Render();
    // The program was lent for this one render, so the device gives it up again.
    device->SetProgram({bgfx::kInvalidHandle});
    // The device has drawn past the renderer, whose idea of the applied material can no longer be
    // relied on.
    renderer->invalidateMaterial();
}

} // namespace Tovk
