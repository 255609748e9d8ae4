/*
 * Builds emitter prototypes with neutral parameter values, so that a test sets only what it
 * studies, and stands in for the graphics device so that results can be read back as plain data.
 * RecordingDevice is both the device and its own vertex buffer: uploads, draws and state calls all
 * land in one object. The textures it creates count themselves in and out through a pointer into
 * that device, so it must stay in place and outlive them.
 */
#pragma once
// Prototypes built in code for emitter and layer tests, and a device that records what a layer
// hands it instead of drawing.

#include "particles/MoteParticles/CMoteParticleEmitter.h"
#include "particles/MoteParticles/CMoteParticleEmitterPrototype.h"
#include "particles/MoteParticles/CMoteParticleLayer.h"
#include "particles/MoteParticles/CMoteParticleLayerPrototype.h"
#include "particles/MoteParticles/CMoteQuadBatch.h"
#include "particles/MoteParticles/MoteGraphics.h"

#include <cstring>
#include <memory>
#include <vector>

namespace MoteTest
{

using namespace MoteParticles;

/// Every scale 1 and every angle 0; one layer of 10 particles a second, life 500 frames, size 1,
/// visibility 1, every over-life value 1, no variation.
inline std::unique_ptr<CMoteParticleEmitterPrototype> MakePrototype(int layers = 1)
{
    auto prototype = std::make_unique<CMoteParticleEmitterPrototype>(nullptr, nullptr, nullptr);
    CMoteParticleEmitterPrototype& p = *prototype;
    for (CMoteParticleParam* one :
         {&p.m_LifeScale, &p.m_SizeScale, &p.m_NumberScale, &p.m_SpinScale, &p.m_VelocityScale,
          &p.m_VisibilityScale, &p.m_MotionRandomnessScale, &p.m_WeightScale, &p.m_ParticleScale,
          &p.m_AirInfluenceScale, &p.m_ReservedScale, &p.m_OrbitScale, &p.m_AttractionScale,
          &p.m_MeshSpinScale})
        one->CreateOneKey(1.0f);
    for (CMoteParticleParam* zero : {&p.m_EmissionAngle, &p.m_EmissionRange, &p.m_ShapeAngle, &p.m_ShapeWidth,
                                     &p.m_ShapeHeight, &p.m_TintStrength})
        zero->CreateOneKey(0.0f);
    // The layers must exist before the loop below asks for them by index. The raw pointer passed
    // here stays good after the return, because moving the unique_ptr does not move the prototype.
    p.GetLayers().Create(layers, nullptr, nullptr, prototype.get());
    for (int i = 0; i < layers; ++i)
    {
        CMoteParticleLayerPrototype& l = p.GetLayer(i);
        // The emitter tests show 50 frames lasting one second, so this is ten seconds: a particle
        // outlives a short test unless the test lowers the value.
        l.m_Life.CreateOneKey(500.0f);
        l.m_Number.CreateOneKey(10.0f);
        l.m_Size.CreateOneKey(1.0f);
        l.m_Height.CreateOneKey(1.0f);
        l.m_Visibility.CreateOneKey(1.0f);
        for (CMoteParticleParam* one :
             {&l.m_SizeOverLife, &l.m_MotionRandomnessOverLife, &l.m_VelocityOverLife, &l.m_SpinOverLife,
              &l.m_HeightOverLife, &l.m_WeightOverLife, &l.m_AirInfluenceOverLife, &l.m_VisibilityOverLife,
              &l.m_OrbitOverLife, &l.m_AttractionOverLife, &l.m_MeshSpinOverLife, &l.m_ReservedOverLife})
            one->CreateOneKey(1.0f);
        // Zero variation lets tests expect exact numbers. A test that wants spread sets its own,
        // as BurstLives does with a life variation of 0.5.
        for (CMoteParticleParam* zero : {&l.m_Spin,
                                         &l.m_Velocity,
                                         &l.m_MotionRandomness,
                                         &l.m_LifeVariation,
                                         &l.m_SizeVariation,
                                         &l.m_NumberVariation,
                                         &l.m_MotionRandomnessVariation,
                                         &l.m_VelocityVariation,
                                         &l.m_HeightVariation,
                                         &l.m_Weight,
                                         &l.m_WeightVariation,
                                         &l.m_AirInfluence,
                                         &l.m_AirInfluenceVariation,
                                         &l.m_VisibilityVariation,
                                         &l.m_ReservedValue,
                                         &l.m_ReservedVariation,
                                         &l.m_ConeMin,
                                         &l.m_ConeMax,
                                         &l.m_Orbit,
                                         &l.m_Attraction,
                                         &l.m_OrbitVariation,
                                         &l.m_AttractionVariation,
                                         &l.m_SpinVariation,
                                         &l.m_MeshSpin,
                                         &l.m_MeshSpinVariation})
            zero->CreateOneKey(0.0f);
        l.m_nOrientationMode = CMoteParticleLayerPrototype::ORIENTATION_FIXED;
    }
    return prototype;
}

/// A texture that remembers the bitmap it was made from.
class FakeTexture : public MoteGraphics::ITexture
{
public:
    // `alive` points at a counter the texture does not own; it goes up here and down in Release.
    FakeTexture(unsigned w, unsigned h, unsigned f, int* alive) : width(w), height(h), format(f), live(alive)
    {
        ++*live;
    }
    void Release() override
    {
        --*live;
        // There is no reference count: the first Release ends the object, so it must come from
        // `new` and must not be touched afterwards.
        delete this;
    }
    void Invalidate() override { invalidated = true; }
    void GetMemoryUsage(unsigned& first, unsigned& second) override
    {
        // Adds to the caller's running totals, which must therefore start out initialised. Four
        // bytes a pixel are counted whatever the format: a 64 by 32 texture adds 8192 and one to
        // the second total.
        first += width * height * 4;
        second += 1;
    }
    unsigned width, height, format;
    bool invalidated = false;

private:
    int* live;
};

/// Records uploads and draws; keeps the uploaded vertex bytes where the buffer would.
class RecordingDevice : public MoteGraphics::IDevice, public MoteGraphics::IVertexBuffer2
{
public:
    struct Upload
    {
        unsigned offset, size;
        int discard;
    };
    struct Draw
    {
        unsigned firstVertex, firstQuad, quads;
    };

    std::vector<Upload> uploads;
    std::vector<Draw> draws;
    std::vector<std::pair<int, int>> blends;
    std::vector<MoteGraphics::ITexture*> textures;
    // 57344 bytes, which is room for 2048 vertices of 28 bytes.
    std::vector<unsigned char> bytes = std::vector<unsigned char>(4 * 512 * 28);
    unsigned askedStride = 0;
    unsigned askedFormat = 0;
    bool rgba = true;
    // Back at 0 once every texture made by CreateTexture has been released, so a test can check
    // for leaks.
    int liveTextures = 0;
    // Addresses only; the pixels are not copied, so they can be read only while their owner keeps
    // them.
    std::vector<unsigned char*> bitmapPixels;

    // IVertexBuffer2
    int CopyBufferSubData(const void* data, unsigned offset, unsigned size, int discard) override
    {
        // Recorded before the range check, so an upload too large for `bytes` still shows up here.
        uploads.push_back({offset, size, discard});
        // An upload that does not fit is dropped whole, yet 0 is returned. At offset 57316, 28
        // bytes just fit, while 56 bytes leave `bytes` unchanged.
        if (offset + size <= bytes.size())
            std::memcpy(bytes.data() + offset, data, size);
        return 0;
    }
    void Restore() override {}
    void Invalidate() override {}
    // The buffer is the device itself, so releasing it must not delete anything; the recordings
    // stay readable afterwards.
    void Release() override {}

    // IDevice
    int SetBlendFunc(EBlend source, EBlend destination) override
    {
        blends.push_back({source, destination});
        return 0;
    }
    int CreateVertexBuffer(MoteGraphics::IVertexBuffer**, unsigned, unsigned, unsigned) override
    {
        // This kind of buffer is refused, as is its draw call RenderQuads; only the
        // CreateVertexBuffer2 path yields a buffer.
        return -1;
    }
    int CreateVertexBuffer2(MoteGraphics::IVertexBuffer2** out, unsigned, unsigned stride, unsigned format,
                            unsigned) override
    {
        askedStride = stride;
        askedFormat = format;
        *out = this;
        return 0;
    }
    int CreateIndexBuffer(MoteGraphics::IIndexBuffer** out, unsigned, unsigned) override
    {
        *out = nullptr;
        // Reports success with a null index buffer, which is enough here because RenderQuads2 only
        // records its numbers.
        return 0;
    }
    int CreateTexture(MoteGraphics::ITexture** out, MoteGraphics::CBitmap* bitmap, unsigned) override
    {
        *out = new FakeTexture(bitmap->width, bitmap->height, bitmap->format, &liveTextures);
        return 0;
    }
    int CreateBitmap(MoteGraphics::CBitmap** out, unsigned char* pixels, unsigned width, unsigned height,
                     unsigned format) override
    {
        // Keeps the pixel address for the test, but no pointer to the new bitmap, which is left to
        // the caller.
        bitmapPixels.push_back(pixels);
        *out = new MoteGraphics::CBitmap{pixels, width, height, format};
        return 0;
    }
    int SetWorldMatrix(const float[3][4]) override { return 0; }
    int SetTexture(unsigned, MoteGraphics::ITexture* texture) override
    {
        // Kept in call order for comparing addresses; an entry may outlive its texture, so it
        // should not be dereferenced blindly.
        textures.push_back(texture);
        return 0;
    }
    int RenderQuads(MoteGraphics::IVertexBuffer*, unsigned, unsigned) override { return -1; }
    int RenderQuads2(MoteGraphics::IVertexBuffer2*, unsigned firstVertex, unsigned firstQuad,
                     unsigned quads) override
    {
        draws.push_back({firstVertex, firstQuad, quads});
        return 0;
    }
    bool IsRGBA() override { return rgba; }

    /// A float of vertex `vertex` (28-byte form) at byte `offset` within it.
    float VertexFloat(int vertex, int offset) const
    {
        float value = 0.0f;
        // Copying the bytes avoids reading a float through an unsuitable pointer. Vertex 2 at
        // offset 4 reads bytes 60 to 63. Nothing checks the range: `vertex` must stay within 0 to
        // 2047 and `offset` within 0 to 24.
        std::memcpy(&value, bytes.data() + vertex * 28 + offset, 4);
        return value;
    }
    unsigned VertexColour(int vertex) const
    {
        unsigned value = 0;
        // The colour sits 16 bytes into the vertex, so vertex 1 reads bytes 44 to 47, in the
        // machine's own byte order.
        std::memcpy(&value, bytes.data() + vertex * 28 + 16, 4);
        return value;
    }
};

} // namespace MoteTest
