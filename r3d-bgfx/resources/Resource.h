#pragma once

#include <string>

namespace r3dBgfx
{

class ResourceManager;

/// Resource type numbers; 0 stands for every type when iterating.
struct ResourceTypes
{
    enum Enum
    {
        Undefined = 0,
        Model = 1,
        Geometry = 2,
        Animation = 3,
        Material = 4,
        Code = 5,
        Shader = 6,
        Texture = 7,
        Pipeline = 8,
        ParticleEffect = 101
    };
};

/// Resource flag bits. NoQuery, Anonymous and Loaded belong to every resource; the others to
/// the types named.
struct ResourceFlags
{
    enum Enum : unsigned
    {
        NoQuery = 0x1,              ///< never offered for loading
        NoTexMipmaps = 0x4,         ///< texture
        TexCubemap = 0x8,           ///< texture
        TexRenderable = 0x20,       ///< texture: a render target
        TexSRGB = 0x40,             ///< texture
        Tex3D = 0x80,               ///< texture
        TexSupportMinLod = 0x100,   ///< texture: lower-detail variants
        TexRenderableDepth = 0x200, ///< texture: a render target with a depth attachment
        NoGeoVertexBuffer = 0x400,  ///< geometry
        FreeCpuCopies = 0x800,      ///< geometry: CPU copies freed after upload
        Anonymous = 0x1000,         ///< with NoQuery: no name, never looked up by name
        /// geometry: after upload only the positions and indices stay (ray queries and boxes read
        /// them); its owner loads it again after a device reset
        KeepOnlyShapeCopies = 0x2000,
        /// geometry: its vertex buffer holds only positions, normals, the first texture
        /// coordinates and colours (32 bytes a vertex, not 56), for shaders that read no more;
        /// never batched, as the layout has no joint index
        CompactVertices = 0x4000,
        Loaded = 0x80000000u
    };
};

/// Resource state bits kept by the manager for each handle.
struct ResourceState
{
    enum Enum : unsigned char
    {
        Waiting = 0x1,     ///< neither loaded nor no-query
        Unreferenced = 0x2 ///< both reference counts are 0
    };
};

/// Base of every renderer resource: a type, a name, a handle given by the manager, flags and two
/// reference counts (internal ones held by resources, nodes and renderer records through
/// SmartResPtr; user ones held through the flat interface). It is deleted only by the manager once
/// both counts are 0.
class Resource
{
public:
    Resource(int type, const std::string& name, int flags);
    /// Copies type, name, handle, flags and both counts; the copy belongs to no manager until it
    /// is registered.
    Resource(const Resource& other);
    Resource& operator=(const Resource&) = delete;
    virtual ~Resource();

    /// A new, unregistered deep copy; null when the type cannot be cloned.
    virtual Resource* clone();
    /// Puts the data into the empty default state.
    virtual void initDefault();
    /// Drops GPU objects and every reference to other resources.
    virtual void release();
    /// Derived classes call the base first and stop when it returns false.
    virtual bool load(const char* data, int size);
    /// Device loss and rebuild: by default releasing unloads, so the resource is loaded again.
    virtual void reset(bool release);

    virtual int getElemCount(int elem);
    virtual int getParamI(int param, int elemIdx);
    virtual void setParamI(int param, int elemIdx, int value);
    virtual float getParamF(int param, int elemIdx, int compIdx);
    virtual bool getParamFV(int param, int elemIdx, float* out, int count);
    virtual void setParamF(int param, int elemIdx, int compIdx, float value);
    virtual const char* getParamStr(int param, int elemIdx);
    virtual void setParamStr(int param, int elemIdx, const char* value);
    virtual void* mapStream(int stream, int elemIdx, bool read, bool write);
    virtual void unmapStream();

    /// release(), initDefault(), then waiting for data again (unless no-query).
    void unload();
    /// The first element index below getElemCount(elem) whose string parameter equals value
    /// (case-sensitive), else -1.
    int findElem(int elem, int param, const char* value);

    void setFlag(int flag, bool on);
    /// Replaces all flags; the loaded bit cannot be given.
    void setFlags(int flags);

    void addRef();
    void subRef();
    void addUserRef();
    void subUserRef();

    int getType() const { return _type; }
    const std::string& getName() const { return _name; }
    int getHandle() const { return _handle; }
    int getFlags() const { return _flags; }
    bool isLoaded() const { return (_flags & static_cast<int>(ResourceFlags::Loaded)) != 0; }
    bool isAnonymous() const;
    int getRefCount() const { return _refCount; }
    int getUserRefCount() const { return _userRefCount; }

protected:
    /// Empties a resource whose data cannot be used and logs why, as "<kind> resource '<name>': ..."
    /// (silent while the modules are down); false, for the loader to return.
    bool rejectData(const char* kind, const std::string& message);

private:
    friend class ResourceManager;

    void updateReferencedState();

    int _type = 0;
    std::string _name;
    int _handle = 0; ///< 0 until the manager adds the resource
    int _flags = 0;
    int _refCount = 0;                   ///< internal references
    int _userRefCount = 0;               ///< references through the flat interface
    ResourceManager* _manager = nullptr; ///< the manager that gave the handle; keeps its state bits
};

} // namespace r3dBgfx
