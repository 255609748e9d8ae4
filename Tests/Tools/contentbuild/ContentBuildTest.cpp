// The content builder over a small source folder: the same bytes every run, only what changed made
// again, the archive and the loose files where the file manager looks for them, and a faulty source
// stopping the run with its name and the reason.

#include "ContentBuildFixture.h"

#include "Core/engine/cLogger.h"
#include "Core/files/cFile.h"
#include "Core/files/cPackage.h"
#include "Core/object/shared_ptr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

namespace
{

using namespace contentbuildtest;

// The root element gives a width and a height because the builder refuses a picture that names
// neither; the nosize.svg fault further down shows that refusal.
const char* const kSvgDot = R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="4">
<rect width="8" height="4" fill="#e0702a"/></svg>)";
const char* const kSvgGlow = R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4">
<circle cx="2" cy="2" r="2" fill="#ffffff"/></svg>)";

/// One source of every kind, each a few lines.
void writeSources(const ContentFolders& folders)
{
    // The leading gui/ is dropped on the way out: this source becomes engine/gui-bgfx/plain.gmt.
    // It is the one sample that also lands loose in the data folder, so the archive tests treat
    // its engine/ prefix as a special case.
    folders.write("gui/engine/gui-bgfx/plain.gmt", R"({ "AlphaBlend": { "enabled": true } })");
    folders.write("vehicles/vehicles.json", "{ // relaxed, as the game reads it\n  cars: [1, 2] }\n");
    folders.write("data/drive.xml", "<drive><gear ratio=\"3.1\"/></drive>\n");
    folders.write("gui/images/dot.svg", kSvgDot);
    // The sheet draws on dot.svg, listed twice, so a change to that one picture has to remake both
    // images/dot.png and images/dots.png.
    folders.write("gui/images/dots.sheet", "cell 8 8\ncolumns 2\npicture dot.svg\npicture dot.svg\n");
    // Only the last extension goes, so glow.tga.svg makes glow.tga, while the plain dot.svg makes
    // dot.png.
    folders.write("particles/glow.tga.svg", kSvgGlow);
    // The effect names its frame by the built name, glow.tga, and not by the SVG it is drawn from.
    // The .txt comes out as a .mote.
    folders.write("particles/glow.txt",
                  "shape 1 glow\nframe glow.tga 1 1\nemitter Glow\nlayer Dot\nshape-id 1\n");
    folders.write("sounds/beep.sound", "seconds 0.05\ntone sine 440 attack 0.005 release 0.01\n");
    folders.write("music/tune.music",
                  "tempo 120\nrate 22050\ninstrument lead sine release 0.05\npart lead A4/1 C5/1\n");
    // This source makes nothing and must not stop the run either: it has no entry in kBuiltNames,
    // yet the builds still have to exit with 0.
    folders.write("levels/README.md", "# read by people, not the game\n");
}

// What writeSources leads to, by path inside the built folder: ten sources and nine outputs, as
// the README gives none. The tests compare whole sets against this, so a sample added above needs
// its output added here.
const std::set<std::string> kBuiltNames = {"engine/gui-bgfx/plain.gmt",
                                           "vehicles/vehicles.json",
                                           "data/drive.xml",
                                           "images/dot.png",
                                           "images/dots.png",
                                           "particles/glow.tga",
                                           "particles/glow.mote",
                                           "sounds/beep.wav",
                                           "music/tune.ogg"};

// Reads the verbose lines of a run, which the fixture's build() always asks for. "made
// sounds/beep.wav" gives "sounds/beep.wav", the five characters of the prefix cut off; other lines
// are passed over. A set is returned, so the order in which two parallel jobs report does not
// matter.
std::set<std::string> madeNames(const std::string& output)
{
    std::set<std::string> made;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("made ", 0) == 0)
            made.insert(line.substr(5));
    return made;
}

// Drops the bytes, so a test can ask which files exist apart from what they hold.
std::set<std::string> names(const std::map<std::string, Bytes>& tree)
{
    std::set<std::string> out;
    for (const auto& [name, bytes] : tree)
        out.insert(name);
    return out;
}

// Returns a file object whether or not the archive has the name, so a caller must look at listed
// before it reads the data. The listed pointer is written on every call and must not be null.
Tovk::shared_ptr<Tovk::cFile> loadFromArchive(Tovk::cPackage& archive, const std::string& name, bool* listed)
{
    Tovk::shared_ptr<Tovk::cFile> file(new Tovk::cFile());
    *listed = archive.loadFile(file.get(), name.c_str());
    return file;
}

// The two folders differ in path and hold equal sources, so an output that took in its own
// location or the moment of the build would show as a difference.
TEST(ContentBuild, SameSourcesGiveTheSameBytesInEveryFolder)
{
    ASSERT_TRUE(fs::exists(kTool)) << "build the contentbuild target first";
    ContentFolders first("content-same-a");
    ContentFolders second("content-same-b");
    writeSources(first);
    writeSources(second);
    const sToolRun a = first.build();
    const sToolRun b = second.build();
    ASSERT_EQ(a.status, 0) << a.output;
    ASSERT_EQ(b.status, 0) << b.output;

    const auto builtA = readTree(first.built);
    EXPECT_EQ(names(builtA), kBuiltNames);
    // Comparing the maps covers both the names and every byte of the contents.
    EXPECT_EQ(builtA, readTree(second.built));
    const auto dataA = readTree(first.data);
    EXPECT_EQ(names(dataA), (std::set<std::string>{"data.tpk", "engine/gui-bgfx/plain.gmt"}));
    EXPECT_EQ(dataA, readTree(second.data));

    // Built from scratch again in the same place, nothing comes out different either.
    fs::remove_all(first.built);
    fs::remove_all(first.data);
    // The builder's record goes along with the outputs, so this run cannot lean on anything the
    // earlier one noted.
    fs::remove_all(first.root / "state");
    ASSERT_EQ(first.build().status, 0);
    EXPECT_EQ(readTree(first.built), builtA);
    EXPECT_EQ(readTree(first.data), dataA);
}

TEST(ContentBuild, ArchiveServesEverythingButTheLooseFilesAndTakesJoinedFolders)
{
    ContentFolders folders("content-archive");
    writeSources(folders);
    // This folder lies outside Content. The join gives its files the name before the equals sign
    // as their folder, so levels-out/Grimvale/base.lvl is looked up as levels/Grimvale/base.lvl.
    writeText(folders.root / "levels-out" / "Grimvale" / "base.lvl", "LVLH and the rest");
    const sToolRun run = folders.build("--join levels=" + (folders.root / "levels-out").string());
    ASSERT_EQ(run.status, 0) << run.output;

    Tovk::cLogger logger;
    Tovk::cPackage archive((folders.data / "data.tpk").c_str(), Tovk::ePackageMode::HeaderInMemory);
    ASSERT_TRUE(archive.isOpened());
    // Nine names, less plain.gmt, plus base.lvl, come to nine again. The equality holds only while
    // there is exactly one loose sample and one joined file.
    EXPECT_EQ(archive.getEntryCount(), kBuiltNames.size()); // all built ones but the loose, plus the level
    for (const std::string& name : kBuiltNames)
    {
        bool listed = false;
        const auto file = loadFromArchive(archive, name, &listed);
        if (name.rfind("engine/", 0) == 0)
        {
            EXPECT_FALSE(listed) << name << " is read before the archive opens, so it stays loose";
            EXPECT_EQ(readBytes(folders.data / name), readBytes(folders.built / name));
            continue;
        }
        // Stops here for an unlisted name, before the lines below read the state and data of a
        // file that was not found.
        ASSERT_TRUE(listed) << name;
        ASSERT_EQ(file->getState(), Tovk::eFileState::Loaded) << name;
        EXPECT_EQ(Bytes(file->getData(), file->getData() + file->getSize()), readBytes(folders.built / name))
            << name;
    }
    bool listed = false;
    const auto level = loadFromArchive(archive, "levels/Grimvale/base.lvl", &listed);
    ASSERT_TRUE(listed);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(level->getData()), level->getSize()),
              "LVLH and the rest");
}

// The steps build on one another in a single folder: a first full run, a run with nothing changed,
// three changed sources, then one removed.
TEST(ContentBuild, OnlyWhatAChangedSourceMakesIsMadeAgain)
{
    ContentFolders folders("content-incremental");
    writeSources(folders);
    const sToolRun first = folders.build();
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_EQ(madeNames(first.output), kBuiltNames);
    // Write times show a file that was written again even with the same bytes, which comparing
    // contents would miss. The archive comes from the data folder and is added under its own name.
    const auto times = [&]()
    {
        std::map<std::string, fs::file_time_type> out;
        for (const auto& [name, bytes] : readTree(folders.built))
            out[name] = fs::last_write_time(folders.built / name);
        out["data.tpk"] = fs::last_write_time(folders.data / "data.tpk");
        return out;
    };
    const auto before = times();

    const sToolRun unchanged = folders.build();
    ASSERT_EQ(unchanged.status, 0) << unchanged.output;
    EXPECT_TRUE(madeNames(unchanged.output).empty()) << unchanged.output;
    EXPECT_EQ(unchanged.output.find("archive written"), std::string::npos);
    EXPECT_EQ(times(), before);

    struct sChange
    {
        const char* source;
        const char* text;
        std::set<std::string> made; ///< Everything the source goes into.
    };
    const sChange changes[] = {
        {"sounds/beep.sound", "seconds 0.06\ntone sine 330 release 0.01\n", {"sounds/beep.wav"}},
        // The effect embeds the picture, so a new picture makes the effect again too.
        {"particles/glow.tga.svg",
         R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"/>)",
         {"particles/glow.tga", "particles/glow.mote"}},
        {"gui/images/dot.svg",
         R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"/>)",
         {"images/dot.png", "images/dots.png"}},
    };
    // Edits are not undone between rounds, so each run must make only what the newest change
    // touches, not what earlier rounds changed.
    for (const sChange& change : changes)
    {
        // Taken afresh each round, because the round before has already moved the times of its own
        // outputs and of the archive.
        const auto earlier = times();
        folders.write(change.source, change.text);
        const sToolRun run = folders.build();
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(madeNames(run.output), change.made) << change.source;
        EXPECT_NE(run.output.find("archive written"), std::string::npos) << change.source;
        const auto later = times();
        for (const auto& [name, time] : earlier)
        {
            // The archive is left out since any change rewrites it. For beep.sound one of the nine
            // built files may change and the other eight must keep their times; for dot.svg it is
            // seven.
            const bool untouched = !change.made.count(name) && name != "data.tpk";
            EXPECT_TRUE(!untouched || later.at(name) == time)
                << name << " was written again for " << change.source;
        }
    }

    // A source taken away takes its output with it, from the built folder and from the archive.
    fs::remove(folders.content / "vehicles/vehicles.json");
    ASSERT_EQ(folders.build().status, 0);
    EXPECT_FALSE(fs::exists(folders.built / "vehicles/vehicles.json"));
    Tovk::cLogger logger;
    Tovk::cPackage archive((folders.data / "data.tpk").c_str(), Tovk::ePackageMode::HeaderInMemory);
    // Starts as true, so the false expected below can only come from the archive's answer.
    bool listed = true;
    loadFromArchive(archive, "vehicles/vehicles.json", &listed);
    EXPECT_FALSE(listed);
}

// A good build comes first, so each fault meets an existing archive and record. Every fault is
// then added alone and removed again, and the run after it must succeed.
TEST(ContentBuild, FaultySourceStopsTheRunWithItsNameAndTheReason)
{
    ContentFolders folders("content-faulty");
    writeSources(folders);
    ASSERT_EQ(folders.build().status, 0);
    const Bytes goodArchive = readBytes(folders.data / "data.tpk");

    struct sFault
    {
        const char* source;
        const char* text;
        const char* reason;
        const char* reported; ///< The file named, when it is another than the faulty one.
    };
    const sFault faults[] = {
        {"vehicles/broken.json", "{ \"cars\": [1, 2 }", "not valid JSON", nullptr},
        {"data/broken.xml", "<drive><gear></drive>", "not valid XML", nullptr},
        {"gui/images/nosize.svg",
         R"(<svg xmlns="http://www.w3.org/2000/svg"><rect width="4" height="4"/></svg>)",
         "the picture names no size", nullptr},
        {"gui/images/torn.svg",
         R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8")",
         "XML parse error", nullptr},
        {"gui/images/missing.sheet", "cell 8 8\npicture nothere.svg\n", "cannot read picture nothere.svg",
         nullptr},
        {"sounds/silent.sound", "rate 22050\ntone sine 100\n", "the sound names no length", nullptr},
        {"sounds/loud.sound", "seconds 1\npeak 1.2\ntone sine 100\n", "line 2: peak wants a level", nullptr},
        {"sounds/swell.sound", "seconds 1\nloop\ntone sine 100 attack 0.1\n",
         "a looping sound keeps its pitch and level", nullptr},
        {"music/wrong.music", "instrument a sine\npart a A4/1 H4/1\n", "line 2: \"H4\" is no note", nullptr},
        {"music/nobody.music", "part ghost A4/1\n", "names no instrument", nullptr},
        {"particles/lost.txt", "shape 1 lost\nframe missing.tga 1 1\n", "cannot read image", nullptr},
        {"notes/todo.doc", "buy milk", "no rule makes data from a file of this kind", nullptr},
        {"particles/glow.tga", "TGA", "makes particles/glow.tga, which particles/glow.tga makes too",
         "particles/glow.tga.svg"},
    };
    for (const sFault& fault : faults)
    {
        folders.write(fault.source, fault.text);
        const sToolRun run = folders.build();
        // The message must open with the full source path and a colon. For the last fault the path
        // is that of glow.tga.svg, although glow.tga is the file just added, since both make
        // particles/glow.tga.
        const std::string expected =
            (folders.content / (fault.reported ? fault.reported : fault.source)).string() + ": ";
        // Exactly 1, not just any failure: the fixture gives -1 when the tool did not exit
        // normally, so a crash does not pass for a reported fault.
        EXPECT_EQ(run.status, 1) << fault.source;
        const std::size_t at = run.output.find(expected);
        ASSERT_NE(at, std::string::npos) << fault.source << "\n" << run.output;
        // The search starts at the path, so the reason has to follow the file it belongs to.
        EXPECT_NE(run.output.find(fault.reason, at), std::string::npos) << fault.source << "\n" << run.output;
        EXPECT_EQ(run.output.find("\n\n"), std::string::npos) << "one line per fault\n" << run.output;
        EXPECT_EQ(readBytes(folders.data / "data.tpk"), goodArchive) << "the last good archive stays";
        fs::remove(folders.content / fault.source);
        const sToolRun again = folders.build();
        EXPECT_EQ(again.status, 0) << fault.source << "\n" << again.output;
    }
}

// Works on the data folder of the real build instead of a scratch one, so the game's data must
// have been built before this test runs.
TEST(ContentBuild, TheGamesOwnDataIsLaidOutAsTheFileManagerLooksForIt)
{
    // 30 shifted left by 20 bits is 31,457,280 bytes, or 30 MiB.
    constexpr std::uintmax_t kMaxArchiveBytes = 30u << 20;
    const fs::path data = fs::path(DT_BINARY_DIR) / "data";
    ASSERT_TRUE(fs::exists(data / "data.tpk"));
    EXPECT_LT(fs::file_size(data / "data.tpk"), kMaxArchiveBytes);

    Tovk::cLogger logger;
    Tovk::cPackage archive((data / "data.tpk").c_str(), Tovk::ePackageMode::HeaderInMemory);
    ASSERT_TRUE(archive.isOpened());
    for (const char* name :
         {"images/atlas.json", "images/button.png", "images/panel.png", "images/icon_fuel.png",
          "sounds/button.wav", "sounds/engine_idle.wav", "music/main_menu.ogg", "particles/smoke.mote",
          "particles/Sparkler.mote", "particles/carexplode.mote"})
    {
        bool listed = false;
        const auto file = loadFromArchive(archive, name, &listed);
        // The size is asked for only when the name was listed. An expectation rather than an
        // assertion lets one run report every missing name.
        EXPECT_TRUE(listed && file->getSize() > 0) << name;
    }
    // The level writer's output, the levels' own data and the textures made at build time reach the
    // game once, from the archive, and not loose beside it as well.
    for (const char* name :
         {"levels/testground.lvl", "levels/testground_sun.bin", "levels/testground_tex0.tga",
          "levels/nodes.json", "levels/ground_types.json", "levels/materials/terrain_atlas.tga",
          "levels/materials/Detail_All.tga", "levels/textures/grass_blades.tga", "levels/textures/white.tga",
          "models/Objects/Soft_Shadows.tga"})
    {
        bool listed = false;
        const auto file = loadFromArchive(archive, name, &listed);
        EXPECT_TRUE(listed && file->getSize() > 0) << name;
        EXPECT_FALSE(fs::exists(data / name)) << name;
    }
    // The reverse of the group above: these must be loose and absent from the archive, because the
    // game reads them before it opens the archive.
    for (const char* name : {"engine/gui-bgfx/default.gmt", "engine/r3d-bgfx/pipelines/forward.pipeline"})
    {
        bool listed = true;
        loadFromArchive(archive, name, &listed);
        EXPECT_FALSE(listed) << name;
        EXPECT_TRUE(fs::exists(data / name)) << name;
    }
}

} // namespace
