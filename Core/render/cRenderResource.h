#pragma once

#include "Core/render/eRenderResourceType.h"

#include <string>

namespace Tovk
{

/// A resource of the 3D layer held by handle. While the handle is not 0 the object owns one user
/// reference on the resource, so the layer never releases it as unused.
class cRenderResource
{
public:
    cRenderResource() = default;
    /// Takes a reference on an existing handle.
    explicit cRenderResource(int handle);
    /// The resource of that type and name, made when it does not exist yet.
    cRenderResource(eRenderResourceType::Enum type, const char* name, int flags);
    cRenderResource(const cRenderResource& other);
    cRenderResource& operator=(const cRenderResource& other);
    ~cRenderResource();

    int getHandle() const { return mHandle; }
    /// 0 without a handle.
    int getType() const;
    /// "" without a handle.
    std::string getName() const;
    /// Clones the resource and returns the clone's handle without a reference: a caller that keeps it
    /// wraps it before the next release of unused resources.
    int clone(const char* name) const;
    bool isLoaded() const;
    /// Loads the resource's file through the render root when it is not loaded yet.
    void loadFromFile();
    /// The resource's default content; false without a handle.
    bool loadDefault();
    bool load(const char* data, unsigned size);
    void unload();

protected:
    int mHandle = 0;
};

class cRenderResGeometry;

/// One mesh of a generated model.
struct sRenderResModelMeshDesc
{
    sRenderResModelMeshDesc(const char* name, const char* material, int batchStart, int batchCount,
                            int vertRStart, int vertREnd, eRenderPrimitiveType::Enum primType);

    /// Writes the text of an unnamed model of geometryName and the meshes into buffer, never more than size
    /// bytes with the terminating NUL; returns the characters written.
    static int print(char* buffer, int size, const char* geometryName, sRenderResModelMeshDesc* meshes,
                     int count);

    std::string name;
    std::string material; ///< a material resource name
    int batchStart = 0;   ///< first index
    int batchCount = 0;   ///< number of indices
    int vertRStart = 0;   ///< first vertex used
    int vertREnd = 0;     ///< last vertex used
    eRenderPrimitiveType::Enum primType = eRenderPrimitiveType::Triangles;
};

/// An in-memory geometry file (version 5) whose streams the caller fills in place.
class cRenderResGeometryData
{
public:
    /// With both counts above 0 allocates the file and points each given out-pointer at its stream's
    /// data (the indices' one always); otherwise the record stays empty and nothing is written.
    cRenderResGeometryData(int vertexCount, int indexCount, float** positions, unsigned** indices,
                           short** normals, short** tangents, short** bitangents, float** texCoords0,
                           float** texCoords1, unsigned** colours);
    ~cRenderResGeometryData();
    cRenderResGeometryData(const cRenderResGeometryData&) = delete;
    cRenderResGeometryData& operator=(const cRenderResGeometryData&) = delete;

    const char* getData() const { return mData; }
    unsigned getSize() const { return mSize; }

    /// Folds the tangent and bitangent triples the caller wrote into the packed tangent stream the
    /// loader reads (two int16 per vertex: x with the sign of z in bit 0, y with the handedness in
    /// bit 0); nothing without tangents. Loading the record does it.
    void packTangents();

private:
    char* mData = nullptr; ///< owned
    unsigned mSize = 0;    ///< bytes
    int mVertexCount = 0;
    // Byte offsets of the streams' data; 0 when the stream is absent. The raw triples stand in streams
    // of id 3, which the loader skips.
    unsigned mNormalOffset = 0;
    unsigned mPackedTangentOffset = 0;
    unsigned mTangentOffset = 0;
    unsigned mBitangentOffset = 0;
};

class cRenderResGeometry : public cRenderResource
{
public:
    cRenderResGeometry() = default;
    explicit cRenderResGeometry(int handle) : cRenderResource(handle) {}
    cRenderResGeometry(const char* name, int flags)
        : cRenderResource(eRenderResourceType::Geometry, name, flags)
    {
    }

    /// Builds and loads a geometry of the given arrays; positions and indices are always written, the
    /// others when given (tangents only together with bitangents).
    void load(int vertexCount, int indexCount, float* positions, unsigned* indices, short* normals,
              short* tangents, short* bitangents, float* texCoords0, float* texCoords1);
    bool load(cRenderResGeometryData& data);
    using cRenderResource::load;

    int getVertexCount() const;
    int getIndexCount() const;
    bool isIndices16bit() const;
    void* mapStream(eRenderResGeometryStream::Enum stream, bool read, bool write);
    void unmapStream();
};

class cRenderResModel : public cRenderResource
{
public:
    cRenderResModel() = default;
    explicit cRenderResModel(int handle) : cRenderResource(handle) {}
    cRenderResModel(const char* name, int flags) : cRenderResource(eRenderResourceType::Model, name, flags) {}

    /// Loads the model's file when needed, then the geometry it names when that is not loaded.
    void loadWithGeometry();
    /// Loads the model from the text of the meshes over the named geometry.
    void load(const char* geometryName, sRenderResModelMeshDesc* meshes, int count);
    using cRenderResource::load;
    cRenderResGeometry getGeometry() const;
};

class cRenderResAnimation : public cRenderResource
{
public:
    cRenderResAnimation() = default;
    explicit cRenderResAnimation(int handle) : cRenderResource(handle) {}
    cRenderResAnimation(const char* name, int flags)
        : cRenderResource(eRenderResourceType::Animation, name, flags)
    {
    }
};

class cRenderResTexture : public cRenderResource
{
public:
    cRenderResTexture() = default;
    explicit cRenderResTexture(int handle) : cRenderResource(handle) {}
    cRenderResTexture(const char* name, int flags)
        : cRenderResource(eRenderResourceType::Texture, name, flags)
    {
    }
    /// An empty RGBA8 texture made in code.
    cRenderResTexture(const char* name, int width, int height, int flags);

    int getWidth(int mip) const;
    int getHeight(int mip) const;
    /// The level's pixels for writing only, whatever the flags.
    void* mapImage(int mip, bool read, bool write);
    int unmap();
    bool getRenderTargetData(int* width, int* height, int* format, void* buffer, int bufferSize) const;
};

class cRenderResMaterial : public cRenderResource
{
public:
    cRenderResMaterial() = default;
    explicit cRenderResMaterial(int handle) : cRenderResource(handle) {}
    cRenderResMaterial(const char* name, int flags)
        : cRenderResource(eRenderResourceType::Material, name, flags)
    {
    }

    void setTexture(int samplerIndex, const cRenderResTexture& texture);
    bool setTexture(const char* samplerName, const cRenderResTexture& texture, int value, bool create);
    /// The texture of the first sampler of that name, 0 when none.
    int getTexture(const char* samplerName) const;
    bool setUniform(const char* name, float a, float b, float c, float d, bool create);
    /// Fills the outputs that are given; false without a handle or such a uniform.
    bool getUniform(const char* name, float* a, float* b, float* c, float* d) const;
    bool setShaderFlag(const char* name, bool on);
};

class cRenderResShader : public cRenderResource
{
public:
    cRenderResShader() = default;
    explicit cRenderResShader(int handle) : cRenderResource(handle) {}
    cRenderResShader(const char* name, int flags) : cRenderResource(eRenderResourceType::Shader, name, flags)
    {
    }

    /// The flags are widened to 64 bits with their sign.
    bool preloadCombination(int flags);
};

class cRenderResPipeline : public cRenderResource
{
public:
    cRenderResPipeline() = default;
    explicit cRenderResPipeline(int handle) : cRenderResource(handle) {}
    cRenderResPipeline(const char* name, int flags)
        : cRenderResource(eRenderResourceType::Pipeline, name, flags)
    {
    }
};

class cRenderResMote : public cRenderResource
{
public:
    cRenderResMote() = default;
    explicit cRenderResMote(int handle) : cRenderResource(handle) {}
    cRenderResMote(const char* name, int flags) : cRenderResource(eRenderResourceType::Mote, name, flags) {}
};

} // namespace Tovk
