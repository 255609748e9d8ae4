// Pictures of the zombie kinds, the bosses and a mine on the test ground, seen through the drive's
// camera and kept under the build's Tests/pictures/zombiekinds for a look by eye: each kind must be
// told apart at a glance, and the hidden zombie shows only its eyes from afar.

#include "KindsWorld.h"

#include "Core/render/cRenderNodeCamera.h"
#include "Core/render/cRenderRoot.h"
#include "Game/Actors/Mines/cActorMine.h"
#include "Game/Actors/Zombies/cActorZombieBoss.h"
#include "Game/Actors/Zombies/cActorZombieBossCharger.h"
#include "Game/Actors/Zombies/cActorZombieBossCorrosive.h"
#include "Game/Actors/Zombies/cActorZombieBossMother.h"
#include "Game/Actors/Zombies/cActorZombieBossThrower.h"
#include "Game/Actors/Zombies/cActorZombieCharger.h"
#include "Game/Actors/Zombies/cActorZombieCorrosive.h"
#include "Game/Actors/Zombies/cActorZombieExploder.h"
#include "Game/Actors/Zombies/cActorZombieGrenadier.h"
#include "Game/Actors/Zombies/cActorZombieHidden.h"
#include "Game/Actors/Zombies/cActorZombieThrower.h"
#include "Game/Actors/Zombies/cActorZombieYeti.h"
#include "Support/CameraPicture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using kindstest::dressed;
using kindstest::KindsWorld;

namespace
{
// Photographs thirteen zombies and a mine from fixed camera places and saves the close-ups as PNG
// files. An empty scene is drawn first, then the same view with the row in it, and changed() tells
// how much of the picture the row altered. The hidden zombie is then drawn far from the car and
// again near it. settle() must run before a picture whose scene has changed, because it plays the
// frames and finishes loading the models.
constexpr int kWidth = 960;
constexpr int kHeight = 480;

/// The camera at `eye` looking at `target`, y up.
void lookAt(Tovk::cRenderNodeCamera& camera, const btVector3& eye, const btVector3& target)
{
    // Points from the target to the eye, because the camera looks along its own -z. The two must
    // differ, and the eye must not be straight above or below the target, or a zero vector would
    // be normalized here or in the next step.
    const btVector3 back = (eye - target).normalized();
    const btVector3 right = btVector3(0.0f, 1.0f, 0.0f).cross(back).normalized();
    // Both factors are unit length and at right angles, so this needs no normalizing. For an eye
    // due east of its target, back is (1, 0, 0), right is (0, 0, -1) and up is (0, 1, 0).
    const btVector3 up = back.cross(right);
    const float m[16] = {right.x(), right.y(), right.z(), 0.0f, up.x(),  up.y(),  up.z(),  0.0f,
                         back.x(),  back.y(),  back.z(),  0.0f, eye.x(), eye.y(), eye.z(), 1.0f};
    camera.setTransformMatrix(m);
}

void settle(KindsWorld& w, int frames)
{
    for (int i = 0; i < frames; ++i)
    {
        // A frame may ask for new resources, so loading is run to its end after each one, not once
        // after the last.
        w.play(1);
        while (!Tovk::cRenderRoot::mSingleton->loadResources(1.0f))
        {
        }
    }
}

/// Share of the pixels that differ clearly between two pictures.
float changed(const testsupport::CameraPicture& a, const testsupport::CameraPicture& b)
{
    // Counts pixels whose red, green and blue differences add up to more than 60; alpha is left
    // out. Differences of 25, 20 and 20 make 65 and count, while three times 20 does not.
    int n = 0;
    for (size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4)
        n += std::abs(a.rgba[i] - b.rgba[i]) + std::abs(a.rgba[i + 1] - b.rgba[i + 1]) +
                 std::abs(a.rgba[i + 2] - b.rgba[i + 2]) >
             60;
    // The share is taken of a's pixels. At 960 x 480 there are 460800, so the 0.01 asked of the
    // row means more than 4608 changed pixels.
    return float(n) / float(a.rgba.size() / 4);
}

TEST(ZombieKindsPicture, TheKindsAndBossesStandInARowAndTheHiddenOneShowsOnlyItsEyesFromAfar)
{
    std::filesystem::create_directories(std::filesystem::path(DT_BINARY_DIR) / "Tests" / "pictures" /
                                        "zombiekinds");
    KindsWorld w("zombiekindspicture");
    ASSERT_NE(w.car, nullptr);
    ASSERT_NE(w.world->getCamera(), nullptr);
    w.world->onLoadingFinished();
    // The scenery has to be loaded before the empty picture, or its late arrival would count as
    // part of the row.
    settle(w, 20);
    Tovk::cRenderNodeCamera& camera = *w.world->getCamera();

    // A row along z, 30 units west of the car, facing the camera east of it.
    const float rowX = -30.0f;
    const auto ground = [&](float z) { return w.ground(rowX, z); };
    const Tovk::vec3 centre = ground(0.0f);
    const btVector3 eye(centre.x + 26.0f, centre.y + 6.0f, centre.z);
    const btVector3 target(centre.x, centre.y + 1.8f, centre.z);
    lookAt(camera, eye, target);
    const testsupport::CameraPicture empty = testsupport::drawCamera(camera, "kinds-empty", kWidth, kHeight);

    struct tKind
    {
        cActorZombie* zombie;
        const char* model;
        bool boss;
    };
    // The order matters: the first seven are the ordinary kinds, which the close-ups frame as one
    // group, and the hidden zombie is fetched later as kinds[6].
    std::vector<tKind> kinds = {
        {new cActorZombie(), "zombie_basic", false},
        {new cActorZombieCharger(), "zombie_charger", false},
        {new cActorZombieExploder(), "zombie_exploding", false},
        {new cActorZombieCorrosive(), "zombie_corrosive", false},
        {new cActorZombieGrenadier(), "zombie_mortar", false},
        {new cActorZombieThrower(), "zombie_thrower", false},
        {new cActorZombieHidden(), "zombie_hidden", false},
        {new cActorZombieBoss(), "zombie_boss", true},
        {new cActorZombieBossCharger(), "zombie_boss_charger", true},
        {new cActorZombieBossCorrosive(), "zombie_boss_corrosive", true},
        {new cActorZombieBossMother(), "zombie_mother", true},
        {new cActorZombieBossThrower(), "zombie_boss_thrower", true},
        {new cActorZombieYeti(), "zombie_yeti", true},
    };
    float z = -22.0f;
    for (tKind& kind : kinds)
    {
        dressed(kind.zombie, kind.model, kind.boss ? "models/zombies/boss.xml" : "models/zombies/walker.xml");
        // With neither speed nor turning they keep their place and face the camera while the
        // frames run.
        kind.zombie->setMaxVelocity(0.0f);
        kind.zombie->setTurnSpeed(0.0f);
        kind.zombie->setHeading(1.5707963f); // toward +x, the camera
        // Half the slot goes before the zombie and half after it: 3.2 units for an ordinary kind,
        // 4.8 for a boss. The first stands at z = -20.4, the ordinary kinds end at 0.4 and the
        // bosses at 29.2.
        z += kind.boss ? 2.4f : 1.6f;
        kind.zombie->setPosition(ground(z));
        z += kind.boss ? 2.4f : 1.6f;
        w.rig.addActor(kind.zombie);
    }
    auto* mine = new cActorMine();
    mine->setRenderModelFilename("models/gameobjects/mine.r3d");
    mine->setPosition(w.ground(rowX + 8.0f, 0.0f));
    w.rig.addActor(mine);
    settle(w, 20);
    // The frames just played may have moved the camera; the two pictures can be compared only from
    // the same place.
    lookAt(camera, eye, target);
    const testsupport::CameraPicture row = testsupport::drawCamera(camera, "kinds-row", kWidth, kHeight);
    EXPECT_GT(changed(row, empty), 0.01f) << "the row shows";

    // A closer look at the kinds, at the bosses and at the mine.
    const auto closeUp = [&](float fromZ, float toZ, float lift, float back, const char* name)
    {
        // Aims at the middle of the stretch: -22 to 0.4 for the ordinary kinds gives z = -10.8.
        const Tovk::vec3 c = ground(0.5f * (fromZ + toZ));
        lookAt(camera, btVector3(c.x + back, c.y + lift + 2.0f, c.z), btVector3(c.x, c.y + lift, c.z));
        testsupport::drawCamera(camera, name, kWidth, kHeight)
            .writePng(std::string("zombiekinds/") + name, true);
    };
    closeUp(-22.0f, -22.0f + 7 * 3.2f, 1.0f, 13.0f, "kinds-in-a-row");
    closeUp(-22.0f + 7 * 3.2f, z, 2.0f, 20.0f, "bosses-in-a-row");
    const Tovk::vec3 m = mine->getPosition();
    lookAt(camera, btVector3(m.x + 2.0f, m.y + 1.2f, m.z), btVector3(m.x, m.y, m.z));
    testsupport::drawCamera(camera, "kinds-mine", kWidth, kHeight).writePng("zombiekinds/mine", true);

    // The hidden zombie 30 units from the car: a close look shows only its two eyes.
    auto* hidden = static_cast<cActorZombieHidden*>(kinds[6].zombie);
    // No frame is played between this check and the picture, so the zombie is drawn in the state
    // checked here.
    ASSERT_TRUE(hidden->isHiding());
    const Tovk::vec3 h = hidden->getPosition();
    const btVector3 closeEye(h.x + 4.0f, h.y + 1.6f, h.z);
    const btVector3 closeTarget(h.x, h.y + 1.2f, h.z);
    lookAt(camera, closeEye, closeTarget);
    const testsupport::CameraPicture eyes = testsupport::drawCamera(camera, "kinds-eyes", kWidth, kHeight);
    eyes.writePng("zombiekinds/hidden-from-afar", true);

    // Brought within 14 units of the car, it fades in.
    hidden->setPosition(w.ground(-10.0f, 0.0f));
    // The frames give it time to notice the car and finish fading in.
    settle(w, 70);
    // Read again after the frames, so the camera stands at the same offset from it as in the
    // picture from afar.
    const Tovk::vec3 n = hidden->getPosition();
    lookAt(camera, btVector3(n.x + 4.0f, n.y + 1.6f, n.z), btVector3(n.x, n.y + 1.2f, n.z));
    const testsupport::CameraPicture shown = testsupport::drawCamera(camera, "kinds-shown", kWidth, kHeight);
    shown.writePng("zombiekinds/hidden-up-close", true);
    EXPECT_FALSE(hidden->isHiding());
    EXPECT_GT(changed(shown, eyes), 0.02f) << "its body shows once near";
}

} // namespace
