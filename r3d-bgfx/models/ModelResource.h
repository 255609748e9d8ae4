#pragma once

#include "r3d-bgfx/math/Matrix4f.h"
#include "r3d-bgfx/resources/Resource.h"
#include "r3d-bgfx/resources/SmartResPtr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace r3dBgfx
{

class GeometryResource;
class MaterialResource;
class Tokenizer;

/// Element and parameter ids of a model.
struct ModelResData
{
    enum Enum
    {
        ModelElem = 100, ///< the model itself; count 1
        GeoResI = 101,   ///< geometry handle, 0 for none
        MeshElem = 102,  ///< count = number of meshes
        MeshBatchStartI = 103,
        MeshBatchCountI = 104,
        MeshVertRStartI = 105,
        MeshVertREndI = 106,
        MeshMatResI = 107, ///< material handle, 0 for none; read only
        JointElem = 108,   ///< count = number of joints
        JointNameStr = 109,
        JointRelMatF = 110 ///< up to 16 floats
    };
};

/// Scene-node type numbers of a model's sub-nodes.
struct ModelSubNodeTypes
{
    enum Enum
    {
        Mesh = 2,
        Joint = 3
    };
};

/// One mesh or joint of a model template, placed relative to its parent.
struct ModelSubNodeTpl
{
    int type = 0; ///< ModelSubNodeTypes
    std::string name;
    Matrix4f relativeTransform;
    int parentIndex = -1;    ///< index in the template's subNodes; -1 for a child of the model
    int firstChildIndex = 0; ///< children are subNodes[firstChildIndex, firstChildIndex + childCount)
    int childCount = 0;
    SmartResPtr<MaterialResource> material; ///< meshes only
    uint64_t primitiveState = 0;            ///< 0 triangle lists, BGFX_STATE_PT_LINES line lists
    uint32_t batchStart = 0;                ///< first index in the geometry
    uint32_t batchCount = 0;                ///< index count
    uint32_t vertRStart = 0;                ///< first vertex the mesh uses
    uint32_t vertREnd = 0;                  ///< last vertex the mesh uses
    uint32_t jointIndex = 0;                ///< joints only
};

/// A model's geometry and its flattened tree of sub-nodes; the scene makes one node per entry.
struct ModelNodeTpl
{
    /// Full copies of the sub-nodes, sharing geometry and materials.
    std::unique_ptr<ModelNodeTpl> clone() const;

    int topLevelCount = 0; ///< sub-nodes whose parent is the model
    int meshCount = 0;
    int jointCount = 0;
    std::vector<std::unique_ptr<ModelSubNodeTpl>> subNodes;
    SmartResPtr<GeometryResource> geometry;
};

/// The tree as it is read: each entry lists its children newest first. Entry 0 is the model.
struct ModelSubNodeTplTree
{
    std::unique_ptr<ModelSubNodeTpl> tpl; ///< none for entry 0
    int firstChild = -1;                  ///< entry index, -1 for none
    int nextSibling = -1;                 ///< entry index, -1 for none
};

/// One instantiable model read from model text: a geometry and a tree of meshes and joints with
/// their transforms, materials and index ranges. The text may define the model's own materials,
/// named by the model's resource name, "#" and the material's name.
class ModelResource : public Resource
{
public:
    static Resource* factoryFunc(const std::string& name, int flags);

    ModelResource(const std::string& name, int flags);
    ~ModelResource() override;

    Resource* clone() override;
    void initDefault() override;
    void release() override;
    /// Reading problems are logged and keep the template as far as it was built; the result is
    /// that of the base load step.
    bool load(const char* data, int size) override;

    int getElemCount(int elem) override;
    int getParamI(int param, int elemIdx) override;
    void setParamI(int param, int elemIdx, int value) override;
    bool getParamFV(int param, int elemIdx, float* out, int count) override;
    const char* getParamStr(int param, int elemIdx) override;

    const ModelNodeTpl* getModelTpl() const { return _modelTpl.get(); }

    /// Reads one "Mesh" or "Joint" block into tree below parentEntry; false when a problem was
    /// logged (the sub-node is kept as far as it was read).
    bool parseNode(Tokenizer& tok, std::vector<ModelSubNodeTplTree>& tree, int parentEntry);
    /// Appends the children of entry to the template, then flattens each of them in turn.
    void parseNodeTree(std::vector<ModelSubNodeTplTree>& tree, int entry, int parentIndex);
    /// Reads one of tx..sz into translation, rotation (degrees) or scale; false for another token.
    static bool parseBaseAttributes(Tokenizer& tok, float* translation, float* rotation, float* scale);

private:
    ModelResource(const ModelResource& other);

    /// False when reading has to stop (a problem was logged).
    bool parseModel(Tokenizer& tok);
    bool parseMaterials(Tokenizer& tok);
    SmartResPtr<MaterialResource> referenceMaterial(const std::string& name);
    ModelSubNodeTpl* findSubNode(int type, int index) const;

    std::unique_ptr<ModelNodeTpl> _modelTpl;
};

} // namespace r3dBgfx
