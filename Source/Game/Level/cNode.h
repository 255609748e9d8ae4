#pragma once

#include "Core/math/quat.h"
#include "Core/math/vec3.h"
#include "Core/object/cSmartPtrBase.h"

namespace Tovk
{
class cRenderNode;
} // namespace Tovk

class cLevel;
class cNodeTemplate;

/// What a node places; stored with editor data, so the values are fixed.
namespace eNodeType
{
enum Enum
{
    Mesh = 0,
    Actor = 1,
    Group = 2,
    ScriptLink = 3,
};
} // namespace eNodeType

/// One placed thing of a level: a model, an actor, an editor group or a script link. A node keeps its
/// authored transform and values; create() turns it into render nodes or a live actor and destroy()
/// takes them away, so a level can be rebuilt from its nodes at any time. The level owns its nodes
/// through Tovk::shared_ptr; groups and links hold them weakly.
class cNode : public Tovk::cSmartPtrBase
{
public:
    /// The template id of groups and links, which have none.
    static constexpr unsigned kNoTemplate = 0xFFFFFFFFu;

    /// Makes every node's create() do nothing; for tools.
    static inline bool mAllHidden = false;

    /// A detached node of the template's kind: an actor node at the template's scale or a mesh node;
    /// null for a prefab or an unknown id (logged). A non-zero uid becomes the node's.
    static cNode* create(unsigned templateId, unsigned uid);

    ~cNode() override = default;

    virtual eNodeType::Enum getType() const = 0;
    virtual void getWorldBB(Tovk::vec3& centre, Tovk::vec3& size);
    virtual void getLocalBB(Tovk::vec3& centre, Tovk::vec3& size);
    virtual void create() {}
    virtual void destroy() {}
    virtual bool hasRenderNode(Tovk::cRenderNode*) { return false; }
    /// The setters store the value and, with `update`, pass it on at once (updateTransform).
    virtual void setPosition(const Tovk::vec3& position, bool update);
    virtual void setOrientation(const Tovk::quat& orientation, bool update);
    virtual void setScale(float scale, bool update);
    virtual void updateTransform() {}

    /// Attaches the node to a level, or detaches it with null; attaching a node without a uid gives
    /// it the level's next one.
    void setLevel(cLevel* level);
    /// Null for groups and links, and for an id no template has.
    cNodeTemplate* getTemplate() const;

    cLevel* getLevel() const { return mLevel; }
    unsigned getTemplateId() const { return mTemplateId; }
    unsigned getUid() const { return mUid; }
    void setUid(unsigned uid) { mUid = uid; }
    const Tovk::vec3& getPosition() const { return mPosition; }
    const Tovk::quat& getOrientation() const { return mOrientation; }
    float getScale() const { return mScale; }
    bool isHidden() const { return mHidden; }
    void setHidden(bool hidden) { mHidden = hidden; }

protected:
    explicit cNode(unsigned templateId) : mTemplateId(templateId) {}
    /// Whether create() may make anything.
    bool mayCreate() const { return !mAllHidden && !mHidden; }

    cLevel* mLevel = nullptr; ///< Not owned; null while detached.
    unsigned mTemplateId;
    unsigned mUid = 0; ///< Unique within the level; 0 until the node has one.
    Tovk::vec3 mPosition;
    Tovk::quat mOrientation; ///< x, y, z, w; identity by default.
    float mScale = 1.0f;     ///< Uniform.
    bool mHidden = false;    ///< A hidden node creates nothing.
};
