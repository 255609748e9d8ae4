// Effect files come from the archive and the asset folder: the reader must load only what lies
// inside the bytes it was given, and refuse the rest without reading or allocating past them.
#include "particles/Engine/CMemoryFile.h"
#include "particles/MoteParticles/CMoteFile.h"
#include "particles/MoteParticles/CMoteParticleLayerPrototype.h"
#include "particles/MoteParticles/CMoteParticleLibrary.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{
// Loads one input as an effect file through an in-memory reader, then evaluates part of what was
// loaded, so that values the loader accepted are also used. BytesIO passes reads and seeks to the
// memory file and reports zero bytes for a write. Touch walks from each file emitter through its
// layers into their sub-emitters.
class BytesIO : public MoteParticles::IMoteFileIO
{
public:
    BytesIO(void* data, long size) : mFile(data, size) {}
    long Read(void* buffer, long size) override { return mFile.Read(buffer, size); }
    long Write(const void*, long) override { return 0; }
    long Seek(long offset, int origin) override { return mFile.Seek(offset, origin); }
    long Tell() override { return mFile.Tell(); }

private:
    Engine::CMemoryFile mFile;
};

// Volatile, so the compiler must keep the evaluations whose results end up here.
volatile float g_sink = 0.0f;

// The recursion ends at layers without sub-emitters, so its depth follows the nesting in the
// loaded effect.
void Touch(MoteParticles::CMoteParticleEmitterPrototype& emitter)
{
    g_sink =
        g_sink + emitter.m_ShapeWidth.GetValue(1.0f) + static_cast<float>(emitter.GetNameText().GetLength());
    for (int i = 0; i < emitter.GetLayerCount(); ++i)
    {
        MoteParticles::CMoteParticleLayerPrototype& layer = emitter.GetLayer(i);
        float r = 0, g = 0, b = 0, a = 0;
        layer.m_Color.GetValue(0.5f, r, g, b, a);
        g_sink = g_sink + layer.m_Life.GetValue(3.0f) + r + static_cast<float>(layer.GetMeshTotalWeight());
        for (int j = 0; j < layer.GetSubEmitterCount(); ++j)
            Touch(layer.GetSubEmitter(j));
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A heap copy of exactly the input's length lets a memory checker notice reads past the end,
    // and it supplies the non-const pointer BytesIO takes.
    std::vector<unsigned char> bytes(data, data + size);
    // Built on the first run and shared by later ones, while each loaded file is deleted when its
    // run returns.
    static MoteParticles::CMoteParticleLibrary library(0);
    BytesIO io(bytes.data(), static_cast<long>(bytes.size()));
    std::unique_ptr<MoteParticles::CMoteFile> file(library.LoadMoteFile(&io));
    if (!file)
        return 0;
    for (int i = 0; i < file->GetFileEmitters(); ++i)
        Touch(*file->GetFileEmitter(i));
    // The result is ignored: only the name search over loaded emitters matters, whether or not one
    // matches.
    file->FindEmitter("Fire");
    return 0;
}
