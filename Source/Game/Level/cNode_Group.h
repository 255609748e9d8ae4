#pragma once

#include "Core/object/weak_ptr.h"
#include "Game/Level/cNode.h"

#include <vector>

namespace Tovk
{
class cRenderNodeModel;
} // namespace Tovk

/// Nodes grouped in the editor. The group stands at the centre of its members' box in x and z and
/// on its top in y, where the editor shows its marker.
class cNode_Group : public cNode
{
public:
    static constexpr const char* kMarkerModel = "editor/models/group.r3d";

    cNode_Group(cLevel* level, const std::vector<cNode*>& members);
    ~cNode_Group() override;

    eNodeType::Enum getType() const override { return eNodeType::Group; }
    void getWorldBB(Tovk::vec3& centre, Tovk::vec3& size) override;
    void getLocalBB(Tovk::vec3& centre, Tovk::vec3& size) override;
    void create() override;
    void destroy() override;
    bool hasRenderNode(Tovk::cRenderNode* node) override;
    void updateTransform() override;

    /// Member i while it lives; null otherwise.
    cNode* getNode(int index) const;
    int getNodeCount() const { return static_cast<int>(mMembers.size()); }
    /// True when no living member is attached to a level.
    bool empty() const;
    /// Points the first reference to `old` at `replacement`.
    void replaceNode(cNode* old, cNode* replacement);
    void refreshPosition();

private:
    std::vector<Tovk::weak_ptr<cNode>> mMembers;
    Tovk::cRenderNodeModel* mRenderNode = nullptr; ///< Owned; the editor's marker.
};
