#pragma once

#include "Core/math/vec3.h"
#include "Core/object/shared_ptr.h"
#include "Game/Level/cNode.h"

#include <string>
#include <vector>

namespace Tovk
{
class cChunkReader;
class cClassInfo;
class cGameWorld;
class cRenderNode;
class cRenderNodeLight;
class cRenderNodeModel;
} // namespace Tovk

class cLevelComponent;

/// The authored content of one play area: placed nodes, the script links between them, level
/// components (the terrain), the environment's name and the skydome's placement. It reads this from
/// a chunked level file; reading spawns nothing, its owner decides when nodes, components and the
/// environment are created. Main thread only.
class cLevel
{
public:
    /// The version that files are written with.
    static constexpr int kFileVersion = 10;
    /// From this version on, nodes carry their uids.
    static constexpr int kVersionNodeUids = 6;
    /// From this version on, links carry their uids.
    static constexpr int kVersionLinkUids = 7;
    /// From this version on, files carry editor groups.
    static constexpr int kVersionGroups = 10;
    static constexpr const char* kDefaultEnvironment = "default.env";

    cLevel(Tovk::cGameWorld* world, bool editor);
    /// Empties the level (destroy(true)).
    ~cLevel();
    cLevel(const cLevel&) = delete;
    cLevel& operator=(const cLevel&) = delete;

    /// Replaces the content with the file's. False, the content kept, when the file is missing or
    /// its first chunk cannot be opened; faults further in are logged and passed over.
    bool loadFromFile(const char* path);
    /// Writes the level as loadFromFile reads it; false when the file could not be written.
    bool saveToFile(const char* path, bool saveSideFiles);

    /// Takes components, nodes and the environment out of the world; `full` also empties the level.
    void destroy(bool full);
    /// Creates components, nodes and the environment; the worlds run these steps themselves.
    void create();
    /// Makes the sun light and the skydome of the named environment; logs an unknown one.
    void createEnvironment();
    void destroyEnvironment();
    void deleteSunRenderNode();

    void setSkydomePos(const Tovk::vec3& position);
    void setSkydomeScale(float scale);
    /// Rebuilds the environment when the value changes.
    void setFogEnabled(bool enabled);

    /// A node of the template, joined and appended; null when the template makes none.
    cNode* addNode(unsigned templateId, unsigned uid);
    void addNode(cNode* node);
    /// Destroys a node of the level, detaches it and takes it out of the list.
    void removeNode(cNode* node);
    /// Puts `replacement` in the place of `old` in the list and in every group and link.
    void replaceNode(cNode* old, cNode* replacement);
    /// Creates every node again; living actors are reset.
    void resetNodes();
    /// The first node that draws with that render node; null for none.
    cNode* getNode(Tovk::cRenderNode* renderNode);
    /// Null for an index outside the list.
    cNode* getNodeByIndex(int index) const;
    int getNodeCount() const { return static_cast<int>(mNodes.size()); }
    /// The uid the next node without one receives, moving the counter on.
    unsigned takeNextNodeUid() { return mNextNodeUid++; }
    unsigned getNextNodeUid() const { return mNextNodeUid; }
    void setNextNodeUid(unsigned uid) { mNextNodeUid = uid; }

    /// Appends the component; false, not added and still the caller's, for a second singleton.
    bool addComponent(cLevelComponent* component);
    /// The first component of exactly that class; null when none.
    cLevelComponent* getComponent(const Tovk::cClassInfo* classInfo) const;
    template <class T> T* getComponent() const { return static_cast<T*>(getComponent(T::mClassInfo)); }
    /// Takes the component out of the list without destroying it.
    void removeComponent(cLevelComponent* component);

    Tovk::cGameWorld* getWorld() const { return mWorld; }
    bool isEditor() const { return mEditor; }
    const std::vector<Tovk::shared_ptr<cNode>>& getNodes() const { return mNodes; }
    const std::vector<cLevelComponent*>& getComponents() const { return mComponents; }
    const std::string& getEnvironmentName() const { return mEnvironmentName; }
    void setEnvironmentName(const std::string& name) { mEnvironmentName = name; }
    Tovk::cRenderNodeLight* getSunRenderNode() const { return mSunRenderNode; }
    Tovk::cRenderNodeModel* getSkydomeRenderNode() const { return mSkydomeRenderNode; }
    const Tovk::vec3& getSkydomePos() const { return mSkydomePos; }
    float getSkydomeScale() const { return mSkydomeScale; }
    bool isFogEnabled() const { return mFogEnabled; }

private:
    struct sFileReading;

    void readNodes(sFileReading& file);
    void readGroups(sFileReading& file);
    void readLinks(sFileReading& file);
    void readSkydome(sFileReading& file);
    void readEnvironment(sFileReading& file);
    void readComponent(sFileReading& file);
    void placeSkydome();

    bool mEditor;
    Tovk::cGameWorld* mWorld; ///< Not owned.
    unsigned mNextNodeUid = 1;
    std::vector<Tovk::shared_ptr<cNode>> mNodes; ///< In order of addition; link lists index it.
    std::vector<cLevelComponent*> mComponents;   ///< Owned.
    std::string mEnvironmentName = kDefaultEnvironment;
    Tovk::cRenderNodeLight* mSunRenderNode = nullptr;     ///< Owned; null without an environment.
    Tovk::cRenderNodeModel* mSkydomeRenderNode = nullptr; ///< Owned; null without a skydome.
    Tovk::vec3 mSkydomePos;
    float mSkydomeScale = 1.0f;
    bool mFogEnabled = true;
};
