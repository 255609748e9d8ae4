#pragma once
// The embedded mesh scene of an effect file as the file holds it: bitmaps, materials, objects and
// the particle meshes that refer to them. The drawing side builds its vertex buffers from these.

#include "particles/Engine/CArchive.h"
#include "particles/Engine/CStringBase.h"

#include <memory>
#include <vector>

namespace MoteParticles
{

struct SMoteImageBytes
{
    std::vector<unsigned char> bytes; ///< An image file (TGA, PSD, DDS, PNG or JPEG).
};

namespace MoteGraphics
{
struct CBitmap;
}

/// Frees a device bitmap: decoded pixels (format 0) belong to it, undecoded ones are the image bytes.
struct SMoteDeviceBitmapDeleter
{
    void operator()(MoteGraphics::CBitmap* bitmap) const;
};

struct SMoteSceneBitmap
{
    unsigned id = 0;
    Engine::CString name;
    SMoteImageBytes image;
    /// Made from the image by CreateTextures; nothing draws with it. Null until then or when the
    /// image cannot become one.
    std::shared_ptr<MoteGraphics::CBitmap> device;
};

struct SMoteSceneTexture
{
    float values[5] = {};
    unsigned bitmapId = 0;
    int bitmapIndex = -1; ///< Index among the scene's bitmaps; -1 when no bitmap has the id.
};

struct SMoteSceneMaterial
{
    unsigned id = 0;
    float values[13] = {};
    bool hasFirstTexture = false;
    SMoteSceneTexture firstTexture;
    bool hasSecondTexture = false;
    SMoteSceneTexture secondTexture;
};

struct SMoteMappingChannel
{
    std::vector<float> textureVertices; ///< u, v pairs.
    std::vector<int> textureFaces;      ///< Three indices per face.
};

struct SMoteSceneObject
{
    static constexpr int kGeometricObject = 1; ///< The only object kind.
    static constexpr int kMaxMappingChannels = 128;

    unsigned id = 0;
    Engine::CString name;
    float transform[3][4] = {};
    std::vector<float> vertices; ///< x, y, z triples.
    std::vector<int> faces;      ///< Three vertex indices per face.
    std::vector<SMoteMappingChannel> channels;
    unsigned materialId = 0; ///< 0: none.
    int materialIndex = -1;
};

struct SMoteParticleMeshRecord
{
    unsigned id = 0;
    unsigned objectId = 0;
    int objectIndex = -1; ///< -1 when no object has the id.
    float scale[3] = {1.0f, 1.0f, 1.0f};
};

struct SMoteMeshScene
{
    std::vector<SMoteSceneBitmap> bitmaps;
    std::vector<SMoteSceneMaterial> materials;
    std::vector<SMoteSceneObject> objects;
    std::vector<SMoteParticleMeshRecord> particleMeshes;

    bool Deserialize(Engine::CArchive& ar, int version);
    void Serialize(Engine::CArchive& ar, int version) const;
};

} // namespace MoteParticles
