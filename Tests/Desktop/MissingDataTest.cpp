// Runs the real launcher on a copy of the game's data in which one file is missing or cut to half
// its bytes, one kind of data file at a time: the game must name the file in its log and play on,
// neither crashing nor hanging. Without any data the launcher says so and ends at once.
//
// A material has no length and no end mark: a cut between two entries leaves a well-formed
// material, so a reader cannot tell it from a whole one. Half of each material here is its leading
// comment alone, an empty and well-formed material; those are cut inside their first entry instead.
//
// The copy is cheap: its loose files are links to the built ones, and the archive is packed again
// (stored, not compressed) only when the file under test lives in it.

#include "LauncherProcess.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using launchertest::RunResult;

const fs::path kBuiltData = DT_BINARY_DIR "/data";
const fs::path kBuiltContent = DT_BINARY_DIR "/content";
const fs::path kBuiltLevels = DT_BINARY_DIR "/levels";
const fs::path kArchivePacker = DT_BINARY_DIR "/Tools/tpkpack";
constexpr const char* kArchiveName = "data.tpk";
/// Built files that stay loose beside the archive rather than in it.
constexpr const char* kLooseFolder = "engine";

constexpr int kExitFailure = 1;
/// A run to the drive takes some 20 seconds on a loaded machine; ten times that is a hang.
constexpr auto kRunLimit = std::chrono::seconds(200);
/// Without data the launcher must give up before it opens a window or starts the Java VM.
constexpr auto kNoDataLimit = std::chrono::seconds(5);
constexpr auto kPollInterval = std::chrono::milliseconds(50);

// Buttons of the 320x180 window (a quarter of their places at 1280x720).
constexpr const char* kWelcomeClose = "217.25 61";
constexpr const char* kPlay = "70.5 168.75";

enum class eStage
{
    Menu,  ///< The splash and the main menu over the garage yard.
    Drive, ///< On from the menu through PLAY into a drive on the test ground.
};

enum class eDamage
{
    Missing,
    CutShort,
};

struct sCase
{
    const char* kind;
    const char* name; ///< The data name of the file, as the game loads it.
    eStage stage;     ///< How far the game must play to read the file.
    /// A cut file keeps its bytes up to and including the first of this text, when given; else half.
    const char* cutAfter = nullptr;
};

/// Where a material's first entry is left without its value.
constexpr const char* kInsideFirstEntry = "Shader =";

// One representative file of each kind the game reads, named by the first stage that reads it. The
// archive's entries stand in name order, so the drive's levels lie in the half that a cut takes away.
const sCase kCases[] = {
    {"archive", "data.tpk", eStage::Drive},
    {"pipeline", "engine/r3d-bgfx/pipelines/forward.pipeline", eStage::Menu},
    {"shader", "engine/r3d-bgfx/shaders/mesh.shader", eStage::Menu},
    {"engine material", "engine/r3d-bgfx/materials/skydome.material", eStage::Menu, kInsideFirstEntry},
    {"GUI material", "engine/gui-bgfx/default.gmt", eStage::Menu},
    {"font", "fonts/font_big.fnt", eStage::Menu},
    {"font page", "fonts/font_big.png", eStage::Menu},
    {"GUI picture", "images/MainMenu_Play.png", eStage::Menu},
    {"GUI atlas", "images/atlas.json", eStage::Menu},
    {"sound list", "sounds/Sounds.json", eStage::Menu},
    {"music", "music/main_menu.ogg", eStage::Menu},
    {"vehicle table", "vehicles/vehicles.json", eStage::Menu},
    {"weapon table", "vehicles/weapons.json", eStage::Menu},
    {"map table", "levels/maps.json", eStage::Menu},
    {"base level", "levels/Grimvale/base.lvl", eStage::Menu},
    {"model", "models/vehicles/hatchback.r3d", eStage::Menu},
    {"geometry", "models/vehicles/hatchback.geo", eStage::Menu},
    {"vehicle physics", "vehicles/hatchback.xml", eStage::Drive},
    {"templates", "levels/nodes.json", eStage::Drive},
    {"level", "levels/testground.lvl", eStage::Drive},
    {"heightmap texture", "levels/testground_tex0.tga", eStage::Drive},
    {"sun map", "levels/testground_sun.bin", eStage::Drive},
    {"minimap", "levels/testground_minimap.png", eStage::Drive},
    {"environment", "levels/environments/dusk.env", eStage::Drive},
    {"terrain material", "levels/materials/terrain_grass.material", eStage::Drive, kInsideFirstEntry},
    {"texture", "levels/materials/terrain_atlas.tga", eStage::Drive},
    {"animation", "models/Units/bench_sitter.anim", eStage::Menu},
    {"animation clips", "models/Units/bench_sitter.clips.json", eStage::Menu},
    {"effect", "particles/grass_smoke.mote", eStage::Drive},
    {"sound", "sounds/rolling_tarmac.wav", eStage::Drive},
};

struct sParam
{
    sCase data;
    eDamage damage;
};

void PrintTo(const sParam& param, std::ostream* out)
{
    *out << param.data.name << (param.damage == eDamage::Missing ? " missing" : " cut short");
}

std::vector<sParam> allParams()
{
    std::vector<sParam> params;
    for (const sCase& c : kCases)
        for (eDamage damage : {eDamage::Missing, eDamage::CutShort})
        {
            // Without its archive the folder holds no game: that is the launcher's own case below.
            if (damage == eDamage::Missing && std::string(c.name) == kArchiveName)
                continue;
            params.push_back({c, damage});
        }
    return params;
}

std::string lowerAscii(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

enum class eLink
{
    Symbolic, ///< For the game, which follows links.
    Hard,     ///< For the archive packer, which names a file by its path inside the folder.
};

/// Mirrors the folder's tree under the target with a link to each of its files; files already there stay.
void linkTree(const fs::path& from, const fs::path& to, eLink link)
{
    fs::create_directories(to);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(from))
    {
        const fs::path target = to / fs::relative(entry.path(), from);
        if (entry.is_directory())
            fs::create_directories(target);
        else if (fs::exists(fs::symlink_status(target)))
            continue;
        else if (link == eLink::Symbolic)
            fs::create_symlink(entry.path(), target);
        else
        {
            std::error_code failure;
            fs::create_hard_link(entry.path(), target, failure);
            if (failure)
                fs::copy_file(entry.path(), target);
        }
    }
}

/// Replaces the link or file at the path by the start of the built file's bytes (half of them,
/// unless the case cuts after a text), or removes it.
void damage(const fs::path& path, const fs::path& original, const sCase& data, eDamage how)
{
    fs::remove(path);
    if (how == eDamage::Missing)
        return;
    const std::string bytes = launchertest::readFile(original);
    ASSERT_FALSE(bytes.empty()) << original;
    size_t kept = bytes.size() / 2;
    if (data.cutAfter)
    {
        const size_t at = bytes.find(data.cutAfter);
        ASSERT_NE(at, std::string::npos) << original << " holds no '" << data.cutAfter << "'";
        kept = at + std::string(data.cutAfter).size();
    }
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(kept));
}

class MissingData : public launchertest::LauncherProcess, public ::testing::WithParamInterface<sParam>
{
protected:
    /// A copy of the built data with the file damaged.
    fs::path damagedData(const sParam& param)
    {
        const fs::path data = mFolder / "data";
        linkTree(kBuiltData, data, eLink::Symbolic);
        const std::string name = param.data.name;
        if (fs::is_symlink(data / name) || fs::exists(data / name))
        {
            damage(data / name, kBuiltData / name, param.data, param.damage);
            return data;
        }
        // The file lives in the archive: pack the archive again from the built files.
        const fs::path members = mFolder / "members";
        linkTree(kBuiltLevels, members / "levels", eLink::Hard);
        linkTree(kBuiltContent, members, eLink::Hard);
        fs::remove_all(members / kLooseFolder);
        const fs::path original = fs::exists(kBuiltLevels.parent_path() / name)
                                      ? kBuiltLevels.parent_path() / name
                                      : kBuiltContent / name;
        damage(members / name, original, param.data, param.damage);
        const std::string command = "'" + kArchivePacker.string() + "' --store '" +
                                    (data / kArchiveName).string() + "' '" + members.string() + "' > '" +
                                    (mFolder / "pack.txt").string() + "' 2>&1";
        fs::remove(data / kArchiveName);
        EXPECT_EQ(std::system(command.c_str()), 0) << launchertest::readFile(mFolder / "pack.txt");
        return data;
    }

    static std::string script(eStage stage)
    {
        if (stage == eStage::Menu)
            return "frames 40\nquit\n";
        return std::string("frames 40\ntap ") + kWelcomeClose + "\nframes 30\ntap " + kPlay +
               "\nframes 140\nquit\n";
    }

    /// Starts the launcher and waits for it, at most the limit; a launcher still running then is killed.
    RunResult runWithin(const std::vector<std::string>& args, std::chrono::seconds limit, bool* hung)
    {
        const pid_t pid = start(args);
        RunResult result;
        *hung = false;
        if (pid <= 0)
            return result;
        const auto deadline = std::chrono::steady_clock::now() + limit;
        int wstatus = 0;
        while (waitpid(pid, &wstatus, WNOHANG) == 0)
        {
            if (std::chrono::steady_clock::now() > deadline)
            {
                *hung = true;
                kill(pid, SIGKILL);
                waitpid(pid, &wstatus, 0);
                break;
            }
            std::this_thread::sleep_for(kPollInterval);
        }
        if (!*hung && WIFEXITED(wstatus))
            result.status = WEXITSTATUS(wstatus);
        if (WIFSIGNALED(wstatus))
            result.err += "\n[ended by signal " + std::to_string(WTERMSIG(wstatus)) + "]";
        result.out = launchertest::readFile(outPath());
        result.err = launchertest::readFile(errPath()) + result.err;
        return result;
    }
};

TEST_P(MissingData, IsNamedInTheLogAndTheGamePlaysOn)
{
    const sParam& param = GetParam();
    const fs::path data = damagedData(param);
    if (HasFailure())
        return;
    const fs::path path = writeScript(script(param.data.stage));
    bool hung = false;
    const RunResult result =
        runWithin({"--headless", "--size", "320x180", "--save-dir", (mFolder / "save").string(), "--data-dir",
                   data.string(), "--seed", "1", "--script", path.string()},
                  kRunLimit, &hung);
    ASSERT_FALSE(hung) << "still running after " << kRunLimit.count() << " s\n" << result.err;
    EXPECT_EQ(result.status, 0) << result.err;
    expectCleanJni(result);
    // The log names the file by its name; folders may be written in another case.
    const std::string file = lowerAscii(fs::path(param.data.name).filename().string());
    EXPECT_NE(lowerAscii(result.out + result.err).find(file), std::string::npos)
        << "the log does not name " << param.data.name << "\n"
        << result.err;
}

std::string caseName(const ::testing::TestParamInfo<sParam>& info)
{
    std::string name;
    for (char c : std::string(info.param.data.kind))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name + (info.param.damage == eDamage::Missing ? "_Missing" : "_CutShort");
}

INSTANTIATE_TEST_SUITE_P(EachKind, MissingData, ::testing::ValuesIn(allParams()), caseName);

class NoData : public MissingData
{
};

TEST_F(NoData, TheLauncherSaysSoAndEndsAtOnce)
{
    const fs::path empty = mFolder / "empty";
    fs::create_directories(empty);
    bool hung = false;
    const RunResult result = runWithin({"--headless", "--size", "320x180", "--save-dir",
                                        (mFolder / "save").string(), "--data-dir", empty.string()},
                                       kNoDataLimit, &hung);
    ASSERT_FALSE(hung);
    EXPECT_EQ(result.status, kExitFailure);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err,
              "dusktrail-run: the game's data is missing: no data.tpk in '" + empty.string() + "'\n");
}

} // namespace
