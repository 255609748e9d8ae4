#pragma once

#include "Core/gui/geometry/sGuiVec2.h"
#include "Core/gui/resources/cParticle2DFile.h"
#include "Core/gui/widgets/cWidget.h"
#include "Core/object/shared_ptr.h"

#include <memory>

namespace MoteParticles
{
class IMoteParticleEmitter;
}

namespace Tovk
{

/// Plays one emitter of a particle-effect file inside the GUI: advanced every frame, tinted with the
/// widget's colour and opacity, drawn in the GUI's view with the widget's transform. Takes no input.
class cParticle2D : public cWidget
{
    TOVK_OBJECT(cParticle2D, cWidget)

public:
    static constexpr const char* kMaterialName = "particle.gmt";

    /// No file, no emitter: draws and updates nothing.
    cParticle2D();
    /// The file through the GUI manager; when it loaded, the named emitter (the file's first with a
    /// null name).
    cParticle2D(const char* file, char* emitterName);
    cParticle2D(cParticle2DFile* file, char* emitterName);
    ~cParticle2D() override;

    static void registerClass();

    void draw(cGuiRenderer* renderer) override;
    /// Advances the effect; once a finite effect has run out, a widget that removes itself on finish
    /// leaves its parent. Scheduled every frame.
    void update(float dt);

    void setEmitterScale(float scale);
    void setPaused(bool paused) { mPaused = paused; }
    bool getPaused() const { return mPaused; }
    void setRemoveOnFinish(bool remove) { mRemoveOnFinish = remove; }
    bool getRemoveOnFinish() const { return mRemoveOnFinish; }

    cParticle2DFile* getParticleFile() const { return mParticleFile.get(); }
    MoteParticles::IMoteParticleEmitter* getEmitter() const { return mEmitter.get(); }
    bool getStarted() const { return mStarted; }
    float getTime() const { return mTime; }

    sGuiVec2 mEmitterPos; ///< Emission point handed to the emitter each frame, in the widget's space.
    bool mEmit = true;    ///< New particles are emitted.

private:
    void init();
    void createEmitter(char* emitterName);

    shared_ptr<cParticle2DFile> mParticleFile;
    std::unique_ptr<MoteParticles::IMoteParticleEmitter> mEmitter; ///< Null without a loaded file.
    bool mRemoveOnFinish = false;
    bool mStarted = false; ///< The emitter has had particles at least once.
    float mTime = 0.0f;    ///< Effect seconds since the start.
    bool mPaused = false;
};

} // namespace Tovk
