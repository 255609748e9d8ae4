#pragma once
// A loaded effect file: its embedded mesh scene, its shapes and its named emitter prototypes.

#include "particles/Engine/CArchive.h"
#include "particles/MoteParticles/CMoteObjectArray.h"
#include "particles/MoteParticles/CMoteParticleEmitterPrototype.h"
#include "particles/MoteParticles/CMoteParticleShape.h"
#include "particles/MoteParticles/IMoteParticleShapeVisitor.h"
#include "particles/MoteParticles/MoteAssetRecords.h"

#include <vector>

namespace MoteParticles
{

class CMoteParticleEmitter;
class CMoteParticleLibrary;

class CMoteFile
{
public:
    explicit CMoteFile(CMoteParticleLibrary* library) : m_pLibrary(library) {}
    ~CMoteFile();
    CMoteFile(const CMoteFile&) = delete;
    CMoteFile& operator=(const CMoteFile&) = delete;

    /// Reads the whole file format; false when the data is bad or ends early. Whether the data also
    /// ends exactly here is the loader's check.
    bool Deserialize(Engine::CArchive& ar);
    /// Writes the file at `version` (the format's newest unless a tool asks for an older one).
    void Serialize(Engine::CArchive& ar, int version) const;

    /// Frame textures for every shape a layer uses (every shape with the library's keep flag).
    void CreateTextures();
    void DestroyTextures();
    /// The device lost its textures: forget them without releasing them.
    void InvalidateTextures();
    /// Sums the two figures every frame texture reports; both start at 0.
    void GetMemoryUsage(unsigned& first, unsigned& second) const;

    /// A live emitter of the named file emitter, or null; the caller owns it.
    CMoteParticleEmitter* CreateEmitter(const char* name);
    CMoteParticleEmitter* CreateEmitter(const char* name, float) { return CreateEmitter(name); }
    /// Deletes an emitter made by CreateEmitter; null is ignored.
    void RemoveEmitter(CMoteParticleEmitter* emitter);

    int GetVersion() const { return m_nVersion; }
    int GetFileEmitters() const { return m_Emitters.GetCount(); }
    /// The first file emitter whose name equals `name` byte for byte, or null.
    CMoteParticleEmitterPrototype* FindEmitter(const char* name);
    /// No bound check: 0 <= index < GetFileEmitters() is the caller's duty.
    CMoteParticleEmitterPrototype* GetFileEmitter(int index) { return &m_Emitters[index]; }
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

    SMoteMeshScene& GetMeshes() { return m_Meshes; }
    CMoteParticleLibrary* GetLibrary() const { return m_pLibrary; }
    void SetUserData(void* data) { m_pUserData = data; }
    void* GetUserData() const { return m_pUserData; }
    /// Makes an empty file of the given version for a tool to fill (the signature is written as is).
    void Reset(int signature, int version);

private:
    bool ReadShapes(Engine::CArchive& ar);
    bool ReadEmitters(Engine::CArchive& ar);
    void ResolveShapes();
    void DropUnusedShapeFrames();

    CMoteParticleLibrary* m_pLibrary;
    int m_nSignature = 0;
    int m_nVersion = 0;
    SMoteMeshScene m_Meshes;
    CMoteObjectArray<CMoteParticleShape> m_Shapes;
    CMoteObjectArray<CMoteParticleEmitterPrototype> m_Emitters;
    void* m_pUserData = nullptr;
};

} // namespace MoteParticles
