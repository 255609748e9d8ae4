#pragma once

#include "Platform/bgfx/bgfx.h"
#include "r3d-bgfx/math/BoundingBox.h"
#include "r3d-bgfx/math/Matrix4f.h"
#include "r3d-bgfx/math/Vec3f.h"
#include "r3d-bgfx/resources/Resource.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace r3dBgfx
{

class ByteReader;

/// Element and parameter ids of a geometry.
struct GeometryResData
{
    enum Enum
    {
        GeometryElem = 200, ///< the geometry itself; count 1
        GeoIndexCountI = 201,
        GeoVertexCountI = 202,
        GeoIndices16I = 203,  ///< always 1: indices are 16-bit
        GeoIndexStream = 204, ///< mapped streams
        GeoVertPosStream = 205,
        GeoVertTanStream = 206,
        GeoVertStaticStream = 207
    };
};

/// A joint's inverse bind matrix, column-major as stored.
struct Joint
{
    Matrix4f invBindMat;
};

/// Normal, tangent and handedness of one vertex.
struct VertexDataTan
{
    Vec3f normal;
    Vec3f tangent;
    float handedness = 0.0f; ///< +1 or -1 once set
};
static_assert(sizeof(VertexDataTan) == 28);

/// The vertex attributes that no deformation touches.
struct VertexDataStatic
{
    float u0 = 0.0f, v0 = 0.0f;            ///< first texture-coordinate set
    uint8_t jointVec[4] = {};              ///< joint indices
    uint8_t weightVec[4] = {255, 0, 0, 0}; ///< joint weights, 255 = 1.0
    float u1 = 0.0f, v1 = 0.0f;            ///< second texture-coordinate set
    uint8_t color[4] = {};                 ///< R, G, B, A
};
static_assert(sizeof(VertexDataStatic) == 28);

struct MorphDiff
{
    uint32_t vertIndex = 0;
    Vec3f posDiff;
    Vec3f normDiff;
    Vec3f tanDiff;
};

struct MorphTarget
{
    std::string name;
    std::vector<MorphDiff> diffs;
};

/// A mesh's range in the dynamic-batch index buffer.
struct DynamicBatchIndexInfo
{
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    uint32_t batchStart = 0; ///< first index of the range's copies in the batch index buffer
};

/// One mesh's indices and its first vertex, for the per-mesh index buffer.
struct MeshInfo
{
    int firstIndex = 0;
    int indexCount = 0;
    uint16_t firstVertex = 0;
};

struct SkinInfo
{
    uint32_t firstVertex = 0;
    uint32_t endVertex = 0;
    bool hasSkinning = false;
};

struct MeshBoundingBoxInfo
{
    uint32_t firstVertex = 0;
    uint32_t lastVertex = 0;
    BoundingBox box;
};

/// Vertex and index data of a model, read from an R3DG file (versions 5 and 6) or built in code
/// through mapped streams, uploaded as one interleaved vertex buffer and one 16-bit index buffer.
/// Model nodes ask it for per-mesh index buffers, dynamic-batch copies, skinning tests and boxes.
class GeometryResource : public Resource
{
public:
    /// Bytes of one packed vertex in decl.
    static constexpr uint32_t kPackedVertexSize = 56;
    /// Bytes of one vertex in compactDecl.
    static constexpr uint32_t kCompactVertexSize = 32;
    /// 16-bit indices address at most this many vertices.
    static constexpr uint32_t kMaxVertices = 65536;

    static Resource* factoryFunc(const std::string& name, int flags);
    /// Builds decl and compactDecl once.
    static void initializationFunc();
    static void releaseFunc();
    /// Bytes of index and vertex-buffer data over every geometry alive.
    static uint64_t getMemoryUsage();

    GeometryResource(const std::string& name, int flags);
    GeometryResource(const GeometryResource& other);
    ~GeometryResource() override;

    Resource* clone() override;
    void initDefault() override;
    void release() override;
    bool load(const char* data, int size) override;
    /// For geometry built in code: zeroed arrays of the given sizes, no buffers yet.
    bool load(int vertexCount, int indexCount);
    void reset(bool release) override;

    int getElemCount(int elem) override;
    int getParamI(int param, int elemIdx) override;
    void* mapStream(int stream, int elemIdx, bool read, bool write) override;
    void unmapStream() override;

    /// Builds meshIndexBuffer: each mesh's indices rebased on its first vertex.
    void enablePerMeshRender(const MeshInfo* meshes, int count);
    /// Makes the vertex buffer hold copies of the vertices, told apart by their first joint
    /// index, and an index buffer with each mesh's indices repeated once per copy.
    bool enableDynamicBatching(int copies, const MeshInfo* meshes, int count);
    /// Where the copies of the range start in batchIndexBuffer, or -1.
    int getDynamicBatchStart(uint32_t firstIndex, uint32_t indexCount) const;
    /// Whether some vertex in [firstVertex, endVertex) is bound to more than joint 0 at full weight.
    bool hasSkinningInfo(uint32_t firstVertex, uint32_t endVertex);
    /// The box of the positions firstVertex to lastVertex inclusive; a flat axis gets 1e-6.
    BoundingBox getBoundingBox(uint32_t firstVertex, uint32_t lastVertex);
    /// batchCopies x vertexCount packed vertices in decl's layout.
    const bgfx::Memory* createPackedVertexData() const;
    /// vertexCount vertices in compactDecl's layout.
    const bgfx::Memory* createCompactVertexData() const;

    int getIndexCount() const { return _indexCount; }
    int getVertexCount() const { return _vertexCount; }
    const uint16_t* getIndices() const { return _indices.get(); }
    const Vec3f* getPositions() const { return _positions.get(); }
    const VertexDataTan* getTangentData() const { return _tangentData.get(); }
    const VertexDataStatic* getStaticData() const { return _staticData.get(); }
    const std::vector<Joint>& getJoints() const { return _joints; }
    const BoundingBox& getSkeletonBox() const { return _skeletonBox; }
    const std::vector<MorphTarget>& getMorphTargets() const { return _morphTargets; }
    uint32_t getMinMorphVertex() const { return _minMorphVertex; }
    uint32_t getMaxMorphVertex() const { return _maxMorphVertex; }
    int getBatchCopies() const { return _batchCopies; }
    const std::vector<DynamicBatchIndexInfo>& getBatchRanges() const { return _batchRanges; }
    const std::vector<MeshInfo>& getMeshRanges() const { return _meshRanges; }
    bgfx::IndexBufferHandle getIndexBuffer() const { return _indexBuffer; }
    bgfx::VertexBufferHandle getVertexBuffer() const { return _vertexBuffer; }
    bgfx::IndexBufferHandle getBatchIndexBuffer() const { return _batchIndexBuffer; }
    bgfx::IndexBufferHandle getMeshIndexBuffer() const { return _meshIndexBuffer; }

    /// Layout of a geometry's vertex buffer: 56 bytes per vertex.
    static bgfx::VertexDecl decl;
    /// Layout of the vertex buffer of a geometry with flag CompactVertices: 32 bytes per vertex,
    /// the attributes of decl that static, unskinned meshes are drawn with.
    static bgfx::VertexDecl compactDecl;

private:
    /// Mapped-stream bits.
    static constexpr int kMappedIndices = 1;
    static constexpr int kMappedVertices = 2;

    bool raiseError(const std::string& message);
    bool readJoints(ByteReader& reader);
    bool readStreams(ByteReader& reader);
    bool readIndices(ByteReader& reader, uint32_t version);
    bool readMorphTargets(ByteReader& reader);
    void computeMorphRange();
    void computeSkeletonBox();
    void allocateVertices(int vertexCount);
    bool hasCpuCopies() const;
    /// Bytes of one vertex in the layout of this geometry's vertex buffer.
    uint32_t vertexSize() const;

    void createIndexBuffer();
    void createVertexBuffer();
    void createBatchIndexBuffer();
    void createMeshIndexBuffer();
    void destroyBuffers();
    /// Forgets handles of a device that is gone, without destroying anything.
    void forgetBuffers();

    bgfx::IndexBufferHandle _indexBuffer{bgfx::kInvalidHandle};
    bgfx::VertexBufferHandle _vertexBuffer{bgfx::kInvalidHandle};
    int _indexCount = 0;
    int _vertexCount = 0;
    std::unique_ptr<uint16_t[]> _indices;
    std::unique_ptr<Vec3f[]> _positions;
    std::unique_ptr<VertexDataTan[]> _tangentData;
    std::unique_ptr<VertexDataStatic[]> _staticData;
    int _mappedStreams = 0; ///< kMappedIndices | kMappedVertices
    std::vector<Joint> _joints;
    BoundingBox _skeletonBox; ///< bind-pose joint positions together with the origin
    std::vector<MorphTarget> _morphTargets;
    uint32_t _minMorphVertex = 0;
    uint32_t _maxMorphVertex = 0;
    bgfx::IndexBufferHandle _batchIndexBuffer{bgfx::kInvalidHandle};
    int _batchCopies = 1; ///< copies of the vertex data in the vertex buffer
    std::vector<DynamicBatchIndexInfo> _batchRanges;
    bgfx::IndexBufferHandle _meshIndexBuffer{bgfx::kInvalidHandle};
    std::vector<MeshInfo> _meshRanges;
    std::vector<SkinInfo> _skinCache;
    std::vector<MeshBoundingBoxInfo> _boxCache;
};

} // namespace r3dBgfx
