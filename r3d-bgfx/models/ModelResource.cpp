/*
 * Turns model text into a flat template of meshes and joints, and answers queries by element index
 * on it. load hands each top-level block to parseModel or parseMaterials. parseModel first
 * collects the sub-nodes through the recursive parseNode in a linked tree, then parseNodeTree
 * moves them into one array where the children of a node are contiguous. Geometry and materials
 * are registered by name with the resource manager and held by reference. After loading, the
 * getters and setters find a mesh or joint by counting entries of its type in that array, and pass
 * what they don't handle to Resource.
 */
#include "r3d-bgfx/models/ModelResource.h"

#include "Platform/bgfx/bgfx.h"
#include "r3d-bgfx/geometry/GeometryResource.h"
#include "r3d-bgfx/materials/MaterialResource.h"
#include "r3d-bgfx/modules/EngineLog.h"
#include "r3d-bgfx/modules/Modules.h"
#include "r3d-bgfx/resources/ResourceManager.h"
#include "r3d-bgfx/text/Tokenizer.h"

#include <algorithm>

namespace r3dBgfx
{

namespace
{

/// Degrees to radians, in single precision as the text's angles have always been converted.
constexpr float kDegToRad = 3.14159265f / 180.0f;

// Null both for a handle that does not resolve and for a resource of another type; the
// static_casts at the call sites rely on this type check.
Resource* resolveTyped(int handle, int type)
{
    Resource* res = Modules::resMan().resolveResHandle(handle);
    return res && res->getType() == type ? res : nullptr;
}

bool atSubNode(Tokenizer& tok)
{
    // The second argument makes this a look ahead: the token must stay unread, because parseNode
    // checks it again to learn the type.
    return tok.checkToken("Mesh", true) || tok.checkToken("Joint", true);
}

} // namespace

std::unique_ptr<ModelNodeTpl> ModelNodeTpl::clone() const
{
    auto copy = std::make_unique<ModelNodeTpl>();
    copy->topLevelCount = topLevelCount;
    copy->meshCount = meshCount;
    copy->jointCount = jointCount;
    copy->geometry = geometry;
    copy->subNodes.reserve(subNodes.size());
    // The order is kept, so parentIndex and firstChildIndex, being indices and not pointers, stay
    // valid in the copy.
    for (const std::unique_ptr<ModelSubNodeTpl>& subNode : subNodes)
        copy->subNodes.push_back(std::make_unique<ModelSubNodeTpl>(*subNode));
    return copy;
}

Resource* ModelResource::factoryFunc(const std::string& name, int flags)
{
    return new ModelResource(name, flags);
}

ModelResource::ModelResource(const std::string& name, int flags) : Resource(ResourceTypes::Model, name, flags)
{
    // During construction the call reaches this class's initDefault, not an override in a derived
    // class.
    initDefault();
}

ModelResource::ModelResource(const ModelResource& other)
    : Resource(other), _modelTpl(other._modelTpl ? other._modelTpl->clone() : nullptr)
{
}

ModelResource::~ModelResource()
{
    release();
}

Resource* ModelResource::clone()
{
    return new ModelResource(*this);
}

void ModelResource::initDefault()
{
    _modelTpl.reset();
}

void ModelResource::release()
{
    _modelTpl.reset();
}

bool ModelResource::load(const char* data, int size)
{
    if (!Resource::load(data, size))
        return false;
    // The tokenizer is given a pointer without a length, so the bytes are copied into a
    // zero-terminated string first.
    std::string text(data, static_cast<size_t>(size));
    text.push_back('\0');
    Tokenizer tok(text.c_str(), kFormatDelimiters);
    while (!tok.atEnd())
    {
        bool goOn = false;
        if (tok.checkToken("Model"))
            goOn = parseModel(tok);
        else if (tok.checkToken("Materials"))
            goOn = parseMaterials(tok);
        else
            Modules::log().write(LogLevel::Error, "Invalid token %s while parsing %s", tok.currentToken(),
                                 getName().c_str());
        // The first bad block ends the reading, yet the result below stays true: a caller can't
        // tell a partly read model from a complete one by the return value.
        if (!goOn)
            break;
    }
    return true;
}

bool ModelResource::parseModel(Tokenizer& tok)
{
    tok.getToken(nullptr); // the block's own name is not kept
    tok.checkToken("{");
    auto tpl = std::make_unique<ModelNodeTpl>();
    // Entry 0 stands for the model itself and has no template; parseNode hangs the top-level
    // sub-nodes below it.
    std::vector<ModelSubNodeTplTree> tree(1);
    bool goOn = true;
    for (;;)
    {
        if (tok.checkToken("}"))
            break;
        if (tok.checkTokens("geometry", "="))
        {
            // An empty name leaves the model without geometry, and so does a handle that does not
            // resolve to a geometry; neither stops the parsing.
            std::string name = tok.getToken(nullptr);
            if (!name.empty())
            {
                int handle = Modules::resMan().addResource(ResourceTypes::Geometry, name, 0, false);
                tpl->geometry = static_cast<GeometryResource*>(resolveTyped(handle, ResourceTypes::Geometry));
            }
            continue;
        }
        if (atSubNode(tok))
        {
            if (parseNode(tok, tree, 0))
                continue;
            goOn = false;
            break;
        }
        if (tok.atEnd())
            Modules::log().write(LogLevel::Error, "Model parsing expected '}'");
        Modules::log().write(LogLevel::Error, "Invalid token %s while parsing model in %s",
                             tok.currentToken(), getName().c_str());
        goOn = false;
        break;
    }

    // Installed after a parse error too, so the sub-nodes read so far are kept. This has to come
    // before parseNodeTree, which appends to _modelTpl. A second "Model" block in the text
    // replaces the template of the first.
    _modelTpl = std::move(tpl);
    parseNodeTree(tree, 0, -1);
    return goOn;
}

bool ModelResource::parseMaterials(Tokenizer& tok)
{
    // Logs and yields false, so that each failing check can leave the function with "return
    // invalid()".
    auto invalid = [&]()
    {
        Modules::log().write(LogLevel::Error, "Invalid token %s while parsing %s", tok.currentToken(),
                             getName().c_str());
        return false;
    };
    if (!tok.checkToken("{"))
        return invalid();
    for (;;)
    {
        if (tok.checkToken("}"))
            return true;
        if (!tok.checkToken("Material"))
            return invalid();
        std::string name = tok.getToken(nullptr);
        if (name.empty())
            return invalid();
        tok.checkToken("{");
        // Registered under the model's name, "#" and the material's name, the same form that
        // referenceMaterial builds for a name starting with "#": material "body" of model "car"
        // becomes "car#body".
        int handle = Modules::resMan().addResource(ResourceTypes::Material, getName() + "#" + name, 0, false);
        auto* material = static_cast<MaterialResource*>(resolveTyped(handle, ResourceTypes::Material));
        if (!material)
            return invalid();
        // The name may already belong to a loaded material, for instance when a block defines it
        // twice; its old content is dropped before the new text is read.
        if (material->isLoaded())
            material->unload();
        // A parse error is logged by the material, which is then empty; the model reads on.
        material->load(tok);
    }
}

SmartResPtr<MaterialResource> ModelResource::referenceMaterial(const std::string& name)
{
    if (name.empty())
        return {};
    // "#name" is a material of this model's own "Materials" block.
    std::string resName = name[0] == '#' ? getName() + name : name;
    int handle = Modules::resMan().addResource(ResourceTypes::Material, resName, 0, false);
    return static_cast<MaterialResource*>(resolveTyped(handle, ResourceTypes::Material));
}

bool ModelResource::parseNode(Tokenizer& tok, std::vector<ModelSubNodeTplTree>& tree, int parentEntry)
{
    int type = 0;
    if (tok.checkToken("Mesh"))
        type = ModelSubNodeTypes::Mesh;
    else if (tok.checkToken("Joint"))
        type = ModelSubNodeTypes::Joint;
    else
        return false;

    auto owned = std::make_unique<ModelSubNodeTpl>();
    // The reference points at the heap object, not into tree, so it outlives the move into the
    // tree and the reallocations caused by nested parseNode calls. Tree entries themselves move,
    // which is why they are addressed by index throughout.
    ModelSubNodeTpl& tpl = *owned;
    tpl.type = type;
    tpl.name = tok.getToken(nullptr);
    tok.checkToken("{");

    // Siblings are listed newest first.
    int entry = static_cast<int>(tree.size());
    // The new entry takes over the parent's current first child as its sibling, and only then
    // becomes the first child itself; in the reverse order it would link to itself. Reading A and
    // then B leaves the list B, A.
    tree.push_back({std::move(owned), -1, tree[static_cast<size_t>(parentEntry)].firstChild});
    tree[static_cast<size_t>(parentEntry)].firstChild = entry;

    float translation[3] = {0.0f, 0.0f, 0.0f};
    float rotation[3] = {0.0f, 0.0f, 0.0f};
    float scale[3] = {1.0f, 1.0f, 1.0f};
    bool goOn = true;
    // Each pass consumes one attribute or one nested sub-node and starts over, so they may come in
    // any order and a repeated attribute overwrites the earlier value.
    for (;;)
    {
        if (tok.checkToken("}"))
            break;
        if (type == ModelSubNodeTypes::Mesh)
        {
            if (tok.checkTokens("material", "="))
            {
                tpl.material = referenceMaterial(tok.getToken(nullptr));
                continue;
            }
            if (tok.checkUInt("batchStart", tpl.batchStart) || tok.checkUInt("batchCount", tpl.batchCount) ||
                tok.checkUInt("vertRStart", tpl.vertRStart) || tok.checkUInt("vertREnd", tpl.vertREnd))
                continue;
            int primType = 0;
            if (tok.checkInt("primType", primType))
            {
                // Any nonzero value selects line lists; 0 goes back to triangle lists.
                tpl.primitiveState = primType != 0 ? BGFX_STATE_PT_LINES : 0;
                continue;
            }
        }
        else if (tok.checkUInt("jointIndex", tpl.jointIndex))
        {
            continue;
        }
        if (parseBaseAttributes(tok, translation, rotation, scale))
            continue;
        if (atSubNode(tok))
        {
            if (parseNode(tok, tree, entry))
                continue;
            goOn = false;
            break;
        }
        if (type == ModelSubNodeTypes::Mesh)
            Modules::log().write(LogLevel::Error, "Invalid token %s while parsing mesh in %s",
                                 tok.currentToken(), getName().c_str());
        else
            Modules::log().write(LogLevel::Error, "Invalid token %s while parsing joint %s",
                                 tok.currentToken(), getName().c_str());
        goOn = false;
        break;
    }

    // Translation x rotation x scale: each step multiplies from the left.
    tpl.relativeTransform = Matrix4f();
    // Built after the loop, so the order of the attributes in the text has no influence, and a
    // sub-node cut short by an error still gets the transform read so far. With sx = 2 and tx = 5
    // a point at x = 1 goes to 2 and then to 7; translating first would give 12.
    tpl.relativeTransform.scale(scale[0], scale[1], scale[2]);
    tpl.relativeTransform.rotate(rotation[0] * kDegToRad, rotation[1] * kDegToRad, rotation[2] * kDegToRad);
    tpl.relativeTransform.translate(translation[0], translation[1], translation[2]);
    return goOn;
}

bool ModelResource::parseBaseAttributes(Tokenizer& tok, float* translation, float* rotation, float* scale)
{
    // The || chain stops at the first match, so at most one attribute is read per call.
    return tok.checkFloat("tx", translation[0]) || tok.checkFloat("ty", translation[1]) ||
           tok.checkFloat("tz", translation[2]) || tok.checkFloat("rx", rotation[0]) ||
           tok.checkFloat("ry", rotation[1]) || tok.checkFloat("rz", rotation[2]) ||
           tok.checkFloat("sx", scale[0]) || tok.checkFloat("sy", scale[1]) || tok.checkFloat("sz", scale[2]);
}

// Works in two passes. The first appends all children of the entry, the second descends into each,
// so siblings stay adjacent. If A has the child C and B follows A in the text, the array becomes
// B, A, C: B and A are top level, and C has parentIndex 1.
void ModelResource::parseNodeTree(std::vector<ModelSubNodeTplTree>& tree, int entry, int parentIndex)
{
    std::vector<std::unique_ptr<ModelSubNodeTpl>>& subNodes = _modelTpl->subNodes;
    const int first = static_cast<int>(subNodes.size());
    int count = 0;
    for (int child = tree[static_cast<size_t>(entry)].firstChild; child != -1;
         child = tree[static_cast<size_t>(child)].nextSibling)
    {
        std::unique_ptr<ModelSubNodeTpl>& tpl = tree[static_cast<size_t>(child)].tpl;
        tpl->parentIndex = parentIndex;
        if (tpl->type == ModelSubNodeTypes::Mesh)
            ++_modelTpl->meshCount;
        else
            ++_modelTpl->jointCount;
        // Moves the sub-node out of the tree; from here on its tree entry serves only through its
        // links.
        subNodes.push_back(std::move(tpl));
        ++count;
    }
    if (parentIndex < 0)
        _modelTpl->topLevelCount = count;
    else
        subNodes[static_cast<size_t>(parentIndex)]->childCount = count;

    // The second pass walks the same list in the same order, so index keeps step with the
    // positions filled by the first pass.
    int index = first;
    for (int child = tree[static_cast<size_t>(entry)].firstChild; child != -1;
         child = tree[static_cast<size_t>(child)].nextSibling, ++index)
    {
        // The recursive call appends at the present end of the array, so its size is where this
        // child's own children will start. A childless node gets an index too, but with childCount
        // 0.
        subNodes[static_cast<size_t>(index)]->firstChildIndex = static_cast<int>(subNodes.size());
        parseNodeTree(tree, child, index);
    }
}

ModelSubNodeTpl* ModelResource::findSubNode(int type, int index) const
{
    if (!_modelTpl || index < 0)
        return nullptr;
    // The index drops only on entries of the wanted type, because && skips the decrement for
    // others. In mesh, joint, mesh, asking for mesh 1 passes the first mesh and returns the third
    // entry. The count follows the flattened order, not the order in the text.
    for (const std::unique_ptr<ModelSubNodeTpl>& subNode : _modelTpl->subNodes)
        if (subNode->type == type && index-- == 0)
            return subNode.get();
    return nullptr;
}

int ModelResource::getElemCount(int elem)
{
    switch (elem)
    {
    case ModelResData::ModelElem:
        return 1;
    case ModelResData::MeshElem:
        return _modelTpl ? _modelTpl->meshCount : 0;
    case ModelResData::JointElem:
        return _modelTpl ? _modelTpl->jointCount : 0;
    default:
        return Resource::getElemCount(elem);
    }
}

int ModelResource::getParamI(int param, int elemIdx)
{
    // The geometry belongs to the whole model, so elemIdx is ignored here.
    if (param == ModelResData::GeoResI)
        return _modelTpl && _modelTpl->geometry ? _modelTpl->geometry.getBase()->getHandle() : 0;
    if (ModelSubNodeTpl* mesh = findSubNode(ModelSubNodeTypes::Mesh, elemIdx))
    {
        switch (param)
        {
        case ModelResData::MeshBatchStartI:
            return static_cast<int>(mesh->batchStart);
        case ModelResData::MeshBatchCountI:
            return static_cast<int>(mesh->batchCount);
        case ModelResData::MeshVertRStartI:
            return static_cast<int>(mesh->vertRStart);
        case ModelResData::MeshVertREndI:
            return static_cast<int>(mesh->vertREnd);
        case ModelResData::MeshMatResI:
            return mesh->material ? mesh->material.getBase()->getHandle() : 0;
        default:
            break;
        }
    }
    return Resource::getParamI(param, elemIdx);
}

void ModelResource::setParamI(int param, int elemIdx, int value)
{
    if (param == ModelResData::GeoResI && _modelTpl)
    {
        // Only the geometry reference changes; the batch and vertex ranges of the meshes keep
        // their values. A handle that is refused leaves the old geometry in place.
        if (Resource* geometry = resolveTyped(value, ResourceTypes::Geometry))
            _modelTpl->geometry = static_cast<GeometryResource*>(geometry);
        else
            Modules::setError("Invalid handle in r3dSetReseParamI for R3DModelRes::GeoResI");
        return;
    }
    if (ModelSubNodeTpl* mesh = findSubNode(ModelSubNodeTypes::Mesh, elemIdx))
    {
        switch (param)
        {
        case ModelResData::MeshBatchStartI:
            mesh->batchStart = static_cast<uint32_t>(value);
            return;
        case ModelResData::MeshBatchCountI:
            mesh->batchCount = static_cast<uint32_t>(value);
            return;
        case ModelResData::MeshVertRStartI:
            mesh->vertRStart = static_cast<uint32_t>(value);
            return;
        case ModelResData::MeshVertREndI:
            mesh->vertREnd = static_cast<uint32_t>(value);
            return;
        default:
            break;
        }
    }
    Resource::setParamI(param, elemIdx, value);
}

bool ModelResource::getParamFV(int param, int elemIdx, float* out, int count)
{
    if (param == ModelResData::JointRelMatF && out)
        if (ModelSubNodeTpl* joint = findSubNode(ModelSubNodeTypes::Joint, elemIdx))
        {
            // The count is limited to the 16 matrix elements, and a negative one copies nothing
            // but still reports true. Elements come column by column, so a count of 4 gives the
            // first column.
            std::copy_n(joint->relativeTransform.x, std::clamp(count, 0, 16), out);
            return true;
        }
    return Resource::getParamFV(param, elemIdx, out, count);
}

const char* ModelResource::getParamStr(int param, int elemIdx)
{
    if (param == ModelResData::JointNameStr)
        if (ModelSubNodeTpl* joint = findSubNode(ModelSubNodeTypes::Joint, elemIdx))
            return joint->name.c_str();
    return Resource::getParamStr(param, elemIdx);
}

} // namespace r3dBgfx
