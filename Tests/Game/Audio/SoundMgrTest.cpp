/*
 * Checks how sound effects are loaded from a JSON table, given variants and played through a
 * limited set of slots, and how the music list moves from track to track. The fixture writes the
 * table to a data folder, loads it into a cSoundMgr and runs a cAudioEngine beside it. A play puts
 * a source into a slot of its cSoundType, and engine updates later let that source go so the slot
 * can be used again. Tests therefore alternate plays with audio.update() and read the slots in
 * between. The tests outside the fixture build their own objects, to cover bad files and short
 * track lists.
 */
#include "Game/Audio/cGameMusic.h"
#include "Game/Audio/cSoundMgr.h"

#include "Core/audio/cAudioEngine.h"
#include "Core/audio/cSoundBuffer.h"
#include "Core/audio/cSoundSource.h"
#include "Core/engine/cLogger.h"
#include "Support/GameFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{

// Variants name files that do not exist: their sources start, stop at once and are let go by the
// engine's next update, which is all the slots need to see.
constexpr const char* kSounds = R"({
    "snd": {"id": 7, "sourcevariant": {"name": "sounds/a.wav", "volume": 0.5}},
    "snd": {"id": 56, "sourcevariant": {"name": "sounds/high.wav", "volume": 1.0}},
    "snd": {"id": -1, "sourcevariant": {"name": "sounds/low.wav", "volume": 1.0}},
    "snd": {"id": 7, "sourcevariant": {"name": "sounds/b.wav", "volume": 0.25},
                     "sourcevariant": {"name": "sounds/c.wav"}},
    "snd": {"id": 3, "sourcevariant": {"name": "sounds/one.wav", "volume": 0.8}},
    "snd": {"id": 4, "sourcevariant": {"name": "sounds/x.wav", "volume": 1.0},
                     "sourcevariant": {"name": "sounds/y.wav", "volume": 1.0}},
    "snd": {"id": 5, "sourcevariant": {"name": "sounds/p.wav", "volume": 1.0},
                     "sourcevariant": {"name": "sounds/q.wav", "volume": 1.0},
                     "sourcevariant": {"name": "sounds/r.wav", "volume": 1.0}}
})";

class SoundMgr : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Fixes the lrand48 sequence, so each test of this fixture starts from the same draws.
        srand48(12345);
        const std::filesystem::path path = folders.data() / "sounds/Sounds.json";
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream closes at the end of this statement, so the whole text is on disk
        // before loadTypes reads it.
        std::ofstream(path, std::ios::binary) << kSounds;
        sounds.loadTypes("sounds/Sounds.json");
    }

    /// The file the slot's source plays; "" when the slot is free.
    std::string slotFile(cSoundType& type, int slot)
    {
        Tovk::cSoundSource* source = type.getSlot(slot).getSource();
        return source && source->getBuffer() ? source->getBuffer()->getFileName() : std::string();
    }

    // Members are built in this order and destroyed in reverse: the folder exists before anything
    // reads from it, and the sound manager goes before the engine whose sources it refers to.
    testsupport::GameFolders folders{"soundmgr"};
    Tovk::cAudioEngine audio;
    cSoundMgr sounds;
};

} // namespace

TEST_F(SoundMgr, VariantsGatherFromEveryMemberOfTheirIdAndIdsOutsideTheTableAreSkipped)
{
    cSoundType* seven = sounds.getType(7);
    ASSERT_NE(seven, nullptr);
    // Id 7 has two "snd" members, one with a single variant and one with two. They add up to 1 + 2
    // = 3, kept in file order, so a reader that kept only one of the duplicate keys would fail
    // here.
    ASSERT_EQ(seven->getVariantCount(), 3);
    EXPECT_EQ(seven->getVariantFile(0), "sounds/a.wav");
    EXPECT_EQ(seven->getVariantFile(1), "sounds/b.wav");
    EXPECT_EQ(seven->getVariantFile(2), "sounds/c.wav");
    EXPECT_FLOAT_EQ(seven->getVariantVolume(0), 0.5f);
    EXPECT_FLOAT_EQ(seven->getVariantVolume(1), 0.25f);
    EXPECT_FLOAT_EQ(seven->getVariantVolume(2), 0.0f); // a missing volume reads as 0
    EXPECT_EQ(sounds.getType(56), nullptr);
    EXPECT_EQ(sounds.getType(-1), nullptr);
    // Ids inside the table have a type even when the file doesn't mention them; it just holds no
    // variants.
    for (int id = 0; id < eSoundTypes::Count; ++id)
    {
        if (id != 3 && id != 4 && id != 5 && id != 7)
        {
            EXPECT_EQ(sounds.getType(id)->getVariantCount(), 0) << id;
        }
    }
}

TEST_F(SoundMgr, AnEffectWithoutVariantsPlaysNothing)
{
    EXPECT_FALSE(sounds.playSound2D(eSoundTypes::ChestOpen, 1.0f));
    EXPECT_FALSE(sounds.playSound(eSoundTypes::LevelUp, Tovk::vec3(1.0f, 2.0f, 3.0f), 1.0f));
    // Ids outside the table are refused with false, like effects that have no variants.
    EXPECT_FALSE(sounds.playSound2D(static_cast<eSoundTypes::Enum>(56), 1.0f));
    EXPECT_FALSE(sounds.playSound2D(static_cast<eSoundTypes::Enum>(-1), 1.0f));
}

TEST_F(SoundMgr, FiveCopiesAtOnceAndSlotsFreeWhenTheEngineLetsGo)
{
    const auto id = static_cast<eSoundTypes::Enum>(3);
    for (int i = 0; i < cSoundType::kSlotCount; ++i)
        EXPECT_TRUE(sounds.playSound(id, Tovk::vec3(0.0f, 0.0f, 0.0f), 0.5f)) << i;
    // Positional and 2D plays share the slots of one effect, so once they are full both kinds are
    // refused.
    EXPECT_FALSE(sounds.playSound(id, Tovk::vec3(0.0f, 0.0f, 0.0f), 0.5f));
    EXPECT_FALSE(sounds.playSound2D(id, 0.5f));

    cSoundType& type = *sounds.getType(3);
    for (int i = 0; i < cSoundType::kSlotCount; ++i)
    {
        ASSERT_NE(type.getSlot(i).getSource(), nullptr);
        // The variant's volume is multiplied by the volume of the call: 0.8 * 0.5 = 0.4.
        EXPECT_FLOAT_EQ(type.getSlot(i).getSource()->getVolume(), 0.8f * 0.5f);
        EXPECT_TRUE(type.getSlot(i).getSource()->getFlags() & Tovk::eSoundFlags::Positional);
        EXPECT_FALSE(type.getSlot(i).getSource()->getFlags() & Tovk::eSoundFlags::Loop);
    }

    audio.update(); // starts them; the empty files end at once
    audio.update(); // lets the finished sources go
    sounds.clearReferences();
    EXPECT_TRUE(sounds.playSound2D(id, 1.0f));
    ASSERT_NE(type.getSlot(0).getSource(), nullptr);
    EXPECT_FALSE(type.getSlot(0).getSource()->getFlags() & Tovk::eSoundFlags::Positional);
    EXPECT_FLOAT_EQ(type.getSlot(0).getSource()->getVolume(), 0.8f);
}

TEST_F(SoundMgr, TwoVariantsAlternateAndThreeNeverRepeat)
{
    struct Case
    {
        int id;
        // With two variants, never repeating the last one forces x, y, x, y. With three, p may be
        // followed by q or r, so only the absence of a repeat can be checked.
        bool strictAlternation;
    } cases[] = {{4, true}, {5, false}};
    for (const Case& c : cases)
    {
        cSoundType& type = *sounds.getType(c.id);
        std::string last;
        std::string beforeLast;
        int distinct[3] = {};
        for (int i = 0; i < 300; ++i)
        {
            ASSERT_TRUE(type.play2D(1.0f));
            const std::string file = slotFile(type, 0);
            ASSERT_FALSE(file.empty());
            EXPECT_NE(file, last) << "id " << c.id << " play " << i;
            // beforeLast is still empty during the first two plays, so this comparison starts with
            // the third.
            if (c.strictAlternation && !beforeLast.empty())
            {
                EXPECT_EQ(file, beforeLast);
            }
            for (int v = 0; v < type.getVariantCount(); ++v)
                distinct[v] += file == type.getVariantFile(v);
            beforeLast = last;
            last = file;
            // Two updates start and then release the source, so the next play lands in slot 0
            // again, the one slotFile reads. Without them later plays would fill the other slots
            // and then be refused.
            audio.update();
            audio.update();
        }
        for (int v = 0; v < type.getVariantCount(); ++v)
            EXPECT_GT(distinct[v], 0) << "id " << c.id << " variant " << v;
    }
}

TEST(SoundMgrFile, AMissingOrBrokenFileLeavesEveryEffectSilentAndIsNamedInTheLog)
{
    struct Case
    {
        const char* what;
        const char* text; ///< Null: no file.
        // A fragment to be found somewhere in the captured text, not the whole output.
        const char* logged;
    };
    const Case cases[] = {
        {"missing", nullptr, "I/ravlo: File not found:sounds/Sounds.json\n"},
        {"broken", R"({"snd": {"id": 7,, "sourcevariant": {"name": "sounds/a.wav"}})",
         "cannot parse sounds/Sounds.json"},
    };
    for (const Case& c : cases)
    {
        testsupport::GameFolders folders("soundmgr-bad");
        if (c.text)
        {
            const std::filesystem::path path = folders.data() / "sounds/Sounds.json";
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path, std::ios::binary) << c.text;
        }
        Tovk::cLogger logger;
        cSoundMgr sounds;
        // The capture surrounds only the load, so the text searched below holds nothing from the
        // plays that follow.
        testing::internal::CaptureStderr();
        sounds.loadTypes("sounds/Sounds.json");
        const std::string logged = testing::internal::GetCapturedStderr();
        EXPECT_NE(logged.find(c.logged), std::string::npos) << c.what << ": " << logged;
        for (int id = 0; id < eSoundTypes::Count; ++id)
            EXPECT_FALSE(sounds.playSound2D(static_cast<eSoundTypes::Enum>(id), 1.0f)) << c.what << " " << id;
    }
}

TEST(GameMusic, NextWrapsAfterTheLastTrackAndRandomNeverRepeats)
{
    Tovk::cAudioEngine audio;
    cGameMusic music;
    for (const char* track : {"music/a.ogg", "music/b.ogg", "music/c.ogg", "music/d.ogg", "music/e.ogg"})
        music.addMusic(track);
    music.setMenuMusic("music/menu.ogg");

    srand48(99);
    bool seen[5] = {};
    // Each done() moves on to some track; over 200 calls all five must come up, and the menu track
    // never adds a sixth index.
    for (int i = 0; i < 200; ++i)
    {
        music.done();
        ASSERT_GE(music.getCurrentIndex(), 0);
        ASSERT_LT(music.getCurrentIndex(), 5);
        seen[music.getCurrentIndex()] = true;
    }
    for (bool s : seen)
        EXPECT_TRUE(s);

    music.reset();
    EXPECT_EQ(music.getCurrentIndex(), 0);
    // From index 0 the list steps forward by one and wraps after the last track: 4 is followed by
    // 0.
    for (int expected : {1, 2, 3, 4, 0, 1})
    {
        music.nextMusic();
        EXPECT_EQ(music.getCurrentIndex(), expected);
    }

    for (int i = 0; i < 100; ++i)
    {
        const int before = music.getCurrentIndex();
        music.nextRandomMusic();
        EXPECT_NE(music.getCurrentIndex(), before);
        EXPECT_LT(music.getCurrentIndex(), 5);
    }
    music.stopMusic();
}

TEST(GameMusic, AnEmptyOrSingleTrackListDoesNotDivideByZero)
{
    cGameMusic music;
    // With no tracks, each way of moving on must leave the index at 0.
    music.done();
    music.nextRandomMusic();
    music.nextMusic();
    EXPECT_EQ(music.getCurrentIndex(), 0);
    music.addMusic("music/only.ogg");
    // The rule against repeats can't hold for a single track, so the index stays at 0.
    music.nextRandomMusic();
    EXPECT_EQ(music.getCurrentIndex(), 0);
}
