#pragma once
// What the level tests share: level-file bytes laid out by hand, a data folder with the template
// packages, the engine on the test program's GL context, and a real world with a box model made in
// code for the actors and meshes the levels place.

#include "Core/engine/cGameEngine.h"
#include "Core/object/cClassRegistration.h"
#include "Core/render/cRenderResource.h"
#include "Core/world/cActorEvent.h"
#include "Core/world/cActorMesh.h"
#include "Core/world/cGameWorld.h"
#include "Game/Level/cLevel.h"
#include "Game/Level/cResourceProject.h"
#include "Support/GameFolders.h"
#include "Support/GlContext.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace leveltest
{

/// Bytes written the way the level format lays them out, independent of the reader under test.
struct tBytes
{
    std::vector<uint8_t> data;

    tBytes& u32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            data.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
    tBytes& i32(int32_t v) { return u32(static_cast<uint32_t>(v)); }
    tBytes& f32(float v)
    {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        return u32(bits);
    }
    /// The letters, a zero and zeros up to a multiple of 4.
    tBytes& str(const std::string& text)
    {
        data.insert(data.end(), text.begin(), text.end());
        data.push_back(0);
        while (data.size() % 4)
            data.push_back(0);
        return *this;
    }
    tBytes& raw(const std::string& letters)
    {
        data.insert(data.end(), letters.begin(), letters.end());
        return *this;
    }
    tBytes& append(const tBytes& other)
    {
        data.insert(data.end(), other.data.begin(), other.data.end());
        return *this;
    }
    /// {four letters, uint32 payload size, payload}.
    tBytes& chunk(const char* id, const tBytes& payload)
    {
        raw(id).u32(static_cast<uint32_t>(payload.data.size()));
        return append(payload);
    }
    std::string bytes() const { return std::string(data.begin(), data.end()); }
};

/// One node record: uid (from version 6), position, packed orientation, scale and properties.
tBytes nodeRecord(int version, unsigned uid, float x, float y, float z,
                  const std::vector<std::pair<std::string, std::string>>& properties = {},
                  float scale = 1.0f);
/// One link record: indices, uid (from version 7), event, action, parameter, delay, one-shot.
tBytes linkRecord(int version, int source, int target, unsigned uid, const char* event, const char* action,
                  const char* parameter = "", float delay = 0.0f, bool oneShot = false);
/// A whole file: the version chunk followed by the chunks given.
tBytes levelFile(int version, const tBytes& chunks);

/// A lamp for the level to place: a mesh actor with a value of each kind, an event, an action and a
/// link, which records what is done to it.
class tLamp : public Tovk::cActorMesh
{
    TOVK_OBJECT(tLamp, Tovk::cActorMesh)
public:
    static void registerClass();

    void reset() override;
    void light(int type, const void* parameter);
    void addNext(const Tovk::cActorRef& target) { mNext = target; }

    int getCharges() const { return mCharges; }
    void setCharges(int charges) { mCharges = charges; }
    bool getBright() const { return mBright; }
    void setBright(bool bright) { mBright = bright; }
    float getGlow() const { return mGlow; }
    void setGlow(float glow) { mGlow = glow; }
    Tovk::vec3 getTint() const { return mTint; }
    void setTint(const Tovk::vec3& tint) { mTint = tint; }
    std::string getShadowCasterTemplate() const { return mShadowCasterTemplate; }
    void setShadowCasterTemplate(const char* name) { mShadowCasterTemplate = name; }

    Tovk::cActorEvent mSwitched;
    Tovk::cActorRef mNext;
    std::vector<std::string> mLit; ///< The parameter of each call of light().
    int mResets = 0;
    int mCharges = 0;
    bool mBright = false;
    float mGlow = 0.0f;
    Tovk::vec3 mTint;
    std::string mShadowCasterTemplate;
};

/// nodes.json of the tests: lamps, a plain mesh actor, a mesh, a class that is no actor, a class
/// that does not exist.
extern const char* const kNodes;
/// prefabs.json of the tests.
extern const char* const kPrefabs;

class LevelRig : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    void writeData(const std::string& name, const std::string& bytes);
    /// Writes the level under the data folder and loads it into `level`.
    bool load(cLevel& level, const tBytes& file, const char* name = "levels/test.lvl");
    /// The template id of a full name; fails the test when there is none.
    unsigned templateId(const char* fullName);
    /// The level's node at that list index as T.
    template <class T> T* nodeAt(cLevel& level, int index)
    {
        return static_cast<T*>(level.getNodeByIndex(index));
    }

    testsupport::GlContext* gl = nullptr;
    std::unique_ptr<testsupport::GameFolders> folders;
    std::unique_ptr<Tovk::cGameEngine> engine;
    Tovk::cRenderResModel boxModel;
    std::unique_ptr<cResourceProject> project;
    std::unique_ptr<Tovk::cGameWorld> world;
};

} // namespace leveltest
