#pragma once

#include "Core/math/quat.h"
#include "Core/math/vec3.h"
#include "Game/Level/cNode_Actor_Property.h"

#include <string>
#include <vector>

/// What a template makes; written by the level tools, so the values are fixed.
namespace eNodeTemplateType
{
enum Enum
{
    Mesh = 0,
    Actor = 1,
    Prefab = 2,
};
} // namespace eNodeTemplateType

/// The pattern that level nodes are made from: a mesh, an actor class with default property values,
/// or a prefab of several nodes and their links. Templates are read once from the resource project's
/// packages and found by full name (the package prefix and the template's key) or by id.
class cNodeTemplate
{
public:
    /// The template of that full name, node templates before prefabs; null when none (or no project).
    static cNodeTemplate* get(const char* fullName);
    /// The template of that id, node templates before prefabs; null when none (or no project).
    static cNodeTemplate* get(unsigned id);

    virtual ~cNodeTemplate() = default;
    virtual eNodeTemplateType::Enum getType() const = 0;

    const std::string& getFullName() const { return mFullName; }
    /// The template's key, without its package's prefix.
    const char* getName() const { return mFullName.c_str() + mPrefixLength; }
    int getPrefixLength() const { return mPrefixLength; }
    unsigned getId() const { return mId; }
    int getGroupId() const { return mGroupId; }

    void setFullName(const std::string& fullName, int prefixLength);
    void setId(unsigned id) { mId = id; }
    void setGroupId(int groupId) { mGroupId = groupId; }

protected:
    std::string mFullName;
    int mPrefixLength = 0; ///< Characters of mFullName that are the package's prefix.
    unsigned mId = 0;
    int mGroupId = -1; ///< Index into the package's group names.
};

/// A static model placed as it is.
class cNodeTemplate_Mesh : public cNodeTemplate
{
public:
    eNodeTemplateType::Enum getType() const override { return eNodeTemplateType::Mesh; }

    std::string mRenderModelFilename; ///< "RenderModelFilename"; empty makes nothing.
};

/// An actor class with the property values its nodes start from.
class cNodeTemplate_Actor : public cNodeTemplate
{
public:
    eNodeTemplateType::Enum getType() const override { return eNodeTemplateType::Actor; }

    /// The template's text for that property, or `defaultValue`.
    const char* getPropertyValue(const char* name, const char* defaultValue) const;

    std::string mClassName;
    float mScale = 1.0f; ///< "Scale": the scale of new nodes; not among the properties.
    std::vector<cNode_Actor_Property> mProperties; ///< In file order.
};

/// A ready-made arrangement of nodes and script links between them.
class cNodeTemplate_Prefab : public cNodeTemplate
{
public:
    struct sNode
    {
        unsigned templateId = 0;
        Tovk::vec3 position;
        Tovk::quat orientation; ///< x, y, z, w; identity by default.
        float scale = 1.0f;
        std::vector<cNode_Actor_Property> properties;
    };

    struct sScriptLink
    {
        unsigned source = 0; ///< Index into mNodes.
        unsigned target = 0; ///< Index into mNodes.
        std::string sourceEvent;
        std::string targetAction;
        std::string parameter;
        float delay = 0.0f; ///< s.
        bool oneShot = false;
    };

    eNodeTemplateType::Enum getType() const override { return eNodeTemplateType::Prefab; }

    /// Appends a node; its index.
    unsigned addNode(unsigned templateId, const Tovk::vec3& position, const Tovk::quat& orientation,
                     float scale, const std::vector<cNode_Actor_Property>& properties);
    void addLink(unsigned source, unsigned target, const char* sourceEvent, const char* targetAction,
                 const char* parameter, float delay, bool oneShot);

    std::vector<sNode> mNodes;
    std::vector<sScriptLink> mLinks;
};
