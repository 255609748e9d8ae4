#pragma once
// A loaded effect file: its embedded mesh scene, its shapes and its named emitter prototypes.

#include "particles/Engine/CArchive.h"
#include "particles/MoteParticles/CMoteObjectArray.h"
#include "particles/MoteParticles/CMoteParticleEmitter.h"
#include "particles/MoteParticles/CMoteParticleEmitterPrototype.h"
#include "particles/MoteParticles/CMoteParticleMeshes.h"
#include "particles/MoteParticles/CMoteParticleShape.h"
#include "particles/MoteParticles/IMoteFile.h"
#include "particles/MoteParticles/IMoteParticleShapeVisitor.h"
#include "particles/MoteParticles/IMoteRenderEmitterList.h"

#include <vector>

namespace MoteParticles
{

class CMoteParticleLibrary;

class CMoteFile : public IMoteFile
{
public:
    explicit CMoteFile(CMoteParticleLibrary* library) : m_pLibrary(library) {}
    ~CMoteFile() override;
    CMoteFile(const CMoteFile&) = delete;
    CMoteFile& operator=(const CMoteFile&) = delete;

    /// Reads the whole file format; false when the data is bad or ends early. Whether the data also
    /// ends exactly here is the loader's check.
    bool Deserialize(Engine::CArchive& ar);
    /// Writes the file at `version` (the format's newest unless a tool asks for an older one).
    void Serialize(Engine::CArchive& ar, int version) const;

    /// Frame textures for every shape a layer uses (every shape with the library's keep flag).
    void CreateTextures() override;
    /// Every shape frame's texture goes; the mesh scene's device bitmaps stay until the next
    /// CreateTextures or the file's end.
    void DestroyTextures() override;
    /// The device lost its textures: forget them without releasing them.
    void InvalidateTextures() override;
    /// Sums the two figures every frame texture reports; both start at 0.
    void GetMemoryUsage(unsigned& first, unsigned& second) const override;

    /// A live emitter of the named file emitter, drawing through the library's shared buffer, or
    /// null; the caller owns it.
    CMoteParticleEmitter* CreateEmitter(const char* name) override;
    CMoteParticleEmitter* CreateEmitter(const char* name, float) { return CreateEmitter(name); }
    /// Deletes an emitter made by CreateEmitter; null is ignored.
    void RemoveEmitter(CMoteParticleEmitter* emitter);

    /// Emitters of one file emitter drawn as one run per layer: layer i of every emitter is chained
    /// into one list for the time of the draw. The particles drawn.
    int RenderEmitters(IMoteRenderEmitterList& list) override;

    int GetVersion() const { return m_nVersion; }
    int GetFileEmitters() const override { return m_Emitters.GetCount(); }
    /// The first file emitter whose name equals `name` byte for byte, or null.
    CMoteParticleEmitterPrototype* FindEmitter(const char* name) override;
    /// No bound check: 0 <= index < GetFileEmitters() is the caller's duty.
    CMoteParticleEmitterPrototype* GetFileEmitter(int index) override { return &m_Emitters[index]; }
    CMoteObjectArray<CMoteParticleEmitterPrototype>& GetEmitters() { return m_Emitters; }

    int GetShapeCount() const { return m_Shapes.GetCount(); }
    CMoteParticleShape& GetShape(int index) { return m_Shapes[index]; }
    CMoteObjectArray<CMoteParticleShape>& GetShapes() { return m_Shapes; }
    /// The first shape with that id, or null.
    CMoteParticleShape* FindShape(int id);
    bool IsShapeUsed(const CMoteParticleShape* shape);
    /// Clears every layer reference to the shape; the shape itself stays.
    void RemoveShape(const CMoteParticleShape* shape);
    /// Every layer prototype of every file emitter, depth first through sub-emitters.
    void VisitShapes(IMoteParticleShapeVisitor& visitor);

    /// The embedded mesh scene and the meshes layers give their particles.
    CMoteParticleMeshes& GetMeshes() { return m_Meshes; }
    CMoteParticleLibrary* GetLibrary() const { return m_pLibrary; }
    void SetUserData(void* data) override { m_pUserData = data; }
    void* GetUserData() const override { return m_pUserData; }
    /// Makes an empty file of the given version for a tool to fill (the signature is written as is).
    void Reset(int signature, int version);

private:
    bool ReadShapes(Engine::CArchive& ar);
    bool ReadEmitters(Engine::CArchive& ar);
    void ResolveShapes();
    void DropUnusedShapeFrames();
    void BuildParticleMeshes();
    int RenderChainedLayer(const std::vector<CMoteParticleEmitter*>& emitters, int index);

    CMoteParticleLibrary* m_pLibrary;
    int m_nSignature = 0;
    int m_nVersion = 0;
    CMoteParticleMeshes m_Meshes;
    CMoteObjectArray<CMoteParticleShape> m_Shapes;
    CMoteObjectArray<CMoteParticleEmitterPrototype> m_Emitters;
    void* m_pUserData = nullptr;
};

} // namespace MoteParticles
