/*
 * Turns a tree of source files into game data. Each accepted source becomes one job, and its
 * extension or folder picks the rule that copies, draws, synthesises or converts it. A run loads
 * the hashes of the previous run, builds the jobs whose inputs changed or whose output is missing,
 * removes outputs that no source makes, and then fills the data folder with loose files and one
 * archive. The steps share mBuiltHashes and mNewHashes, so their order matters. Errors are
 * gathered in the report, and an error before the placing step leaves the data folder as it was.
 */
#include "cContentBuilder.h"

#include "cDescriptionLines.h"
#include "cMusicScore.h"
#include "cPictureSheet.h"
#include "cProceduralTexture.h"
#include "cSoundRecipe.h"
#include "cSvgPicture.h"

#include "Core/files/JsonDoc.h"
#include "cMoteWriter.h"
#include "cTpkWriter.h"

#include <pugixml.hpp>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace
{

/// How a source becomes data.
enum class eRule
{
    Copy,     ///< Taken as it is.
    CopyJson, ///< Taken as it is once it reads as JSON.
    CopyXml,  ///< Taken as it is once it reads as XML.
    Picture,  ///< SVG drawn to PNG, or to TGA for NAME.tga.svg.
    Sheet,    ///< Several SVG pictures drawn side by side into one picture.
    Texture,  ///< Layers of noise and rectangles, to PNG, or to TGA for NAME.tga.texture.
    Sound,    ///< A synthesised sound, to WAV.
    Music,    ///< A note description, to Ogg Vorbis.
    Effect,   ///< A particle-effect description, to .mote; it embeds the pictures its frames name.
};

// One row of the rule table.
struct sRuleByExtension
{
    // Lower case with its dot, because collectJobs lowers a source's extension before it compares.
    const char* extension;
    eRule rule;
};

// There is no row for ".txt": a text file is a source only as an effect below particles/, which
// collectJobs tests separately. An extension that is missing here stops the build with an error.
constexpr sRuleByExtension kRules[] = {
    {".json", eRule::CopyJson},   {".gmt", eRule::CopyJson},  {".env", eRule::CopyJson},
    {".xml", eRule::CopyXml},     {".fnt", eRule::CopyXml},   {".shader", eRule::Copy},
    {".material", eRule::Copy},   {".pipeline", eRule::Copy}, {".tga", eRule::Copy},
    {".png", eRule::Copy},        {".jpg", eRule::Copy},      {".svg", eRule::Picture},
    {".sheet", eRule::Sheet},     {".sound", eRule::Sound},   {".music", eRule::Music},
    {".texture", eRule::Texture},
};

/// Source trees whose contents lie over the data root rather than under their own name.
constexpr const char* kOverlaidTrees[] = {"gui/", "r3d/"};

/// Sources that other build steps read, and that are therefore no data of their own.
bool readByAnotherTool(const std::string& path)
{
    const auto endsWith = [&](const char* tail)
    {
        const std::size_t n = std::char_traits<char>::length(tail);
        return path.size() >= n && path.compare(path.size() - n, n, tail) == 0;
    };
    // These tests have to come before the rule lookup: "town.level.json" ends in ".json" too and
    // would otherwise be copied as data.
    return endsWith(".md") || endsWith(".level.json") || path == "gui/fonts/fonts.json";
}

/// Bumped whenever a rule makes different bytes from the same source.
constexpr uint64_t kRulesVersion = 1;

// Passing an earlier result as the hash continues it over more bytes, which is how hashText
// chains. The multiplication is meant to wrap at 64 bits. A size of 0 returns the hash unchanged.
uint64_t fnv1a(const void* data, std::size_t size, uint64_t hash = 0xCBF29CE484222325ull)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (std::size_t i = 0; i < size; ++i)
        hash = (hash ^ bytes[i]) * 0x100000001B3ull;
    return hash;
}

// Folds one text into a running hash, so the order of calls counts. The lists "ab", "c" and "a",
// "bc" hold the same letters but feed in the lengths 2, 1 and 1, 2, and so hash different bytes.
uint64_t hashText(const std::string& text, uint64_t hash)
{
    // The length goes in first, so that no two lists of texts run together into the same bytes.
    const uint64_t size = text.size();
    return fnv1a(text.data(), text.size(), fnv1a(&size, sizeof size, hash));
}

// When the file cannot be opened, the string keeps what it held. Callers that ignore the result
// therefore pass a fresh string, so that a missing file counts as empty.
bool readFile(const fs::path& path, std::string* bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

std::vector<uint8_t> asBytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

/// Writes beside the target and renames, so that a failed write never leaves half a file.
bool writeFile(const fs::path& path, const std::vector<uint8_t>& bytes, std::string* error)
{
    // The result of creating the folder is not looked at: without the folder the stream fails to
    // open, and the flush test below reports that.
    std::error_code failure;
    fs::create_directories(path.parent_path(), failure);
    const fs::path temporary = path.string() + ".part";
    {
        // The inner block closes the stream before the rename, so the file that takes the target's
        // name is complete.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out.flush())
        {
            out.close();
            fs::remove(temporary, failure);
            return *error = "cannot write " + path.string(), false;
        }
    }
    fs::rename(temporary, path, failure);
    if (failure)
        return *error = "cannot write " + path.string() + ": " + failure.message(), false;
    return true;
}

bool sameBytes(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    std::string current;
    return readFile(path, &current) && current.size() == bytes.size() &&
           std::equal(current.begin(), current.end(), bytes.begin());
}

/// The images that an effect description's "frame" statements name, relative to its folder.
std::vector<std::string> effectFrames(const std::string& text)
{
    std::vector<std::string> frames;
    for (const sDescriptionLine& line : splitDescription(text))
        if (line.words.size() >= 2 && line.words[0] == "frame")
            frames.push_back(line.words[1]);
    return frames;
}

// Sixteen digits with leading zeros, plus the closing null, fill the 17 characters: 255 becomes
// "00000000000000ff". loadState reads the digits back in base 16.
std::string hexHash(uint64_t hash)
{
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

} // namespace

// One source on its way to one data file. collectJobs fills in the names and the text, runJobs the
// hash and the need, buildJob the outputs or the error, and writeOutputs empties these again.
struct cContentBuilder::sJob
{
    eRule rule = eRule::Copy;
    std::string source;  ///< Path inside Content/, with "/".
    std::string name;    ///< Data name of the output.
    std::string text;    ///< The source's bytes.
    uint64_t hash = 0;   ///< Of the rule, the tool, the source and everything else it reads.
    bool needed = false; ///< Its inputs changed, or its output is missing.
    std::vector<sOutput> outputs;
    // Empty unless buildJob failed; a job gets either an error or an output, not both.
    std::string error;
};

// Strips at most one tree prefix: "gui/icons/ok.svg" becomes "icons/ok.svg" and
// "r3d/engine/a.shader" becomes "engine/a.shader", while "sounds/hit.sound" stays as it is. Two
// trees can therefore yield the same name, which collectJobs checks for.
std::string cContentBuilder::dataName(const std::string& sourcePath)
{
    for (const char* tree : kOverlaidTrees)
        if (sourcePath.rfind(tree, 0) == 0)
            return sourcePath.substr(std::char_traits<char>::length(tree));
    return sourcePath;
}

// placeLoose and packArchive both ask this question and take opposite answers, so a built file
// goes either into the data folder or into the archive.
bool cContentBuilder::staysLoose(const std::string& dataName)
{
    // The engine reads its own pipelines, shaders and materials as it starts, before the splash opens
    // the archive; the archive itself is found in the asset folder.
    return dataName.rfind("engine/", 0) == 0 || dataName == kArchiveName;
}

sContentReport cContentBuilder::run()
{
    sContentReport report;
    std::string self;
    // The hash of the running program seeds the hash of each job and of the archive, so a rebuilt
    // tool makes everything again. If the program cannot read itself, the rules version alone is
    // the seed.
    mToolHash = readFile("/proc/self/exe", &self) ? hashText(self, kRulesVersion) : kRulesVersion;
    loadState();
    std::vector<sJob> jobs;
    // A failed collection leaves the job list incomplete. Going on would make removeStale take the
    // outputs of the sources left out for stale ones and delete them.
    if (collectJobs(jobs, report))
    {
        runJobs(jobs, report);
        writeOutputs(jobs, report);
        removeStale(jobs);
        // Errors from building stop the run short of the data folder, so it is not filled with a
        // mixture of new and failed data.
        if (report.errors.empty())
        {
            placeLoose(report);
            packArchive(report);
        }
    }
    // Saved after failures too, so that outputs finished in this run need not be built again in
    // the next one.
    saveState();
    std::sort(report.errors.begin(), report.errors.end());
    std::sort(report.made.begin(), report.made.end());
    return report;
}

// Finds the sources and gives each one its rule and its data name. A bad source is reported and
// passed over, so one run shows the errors of all sources, but a single error makes the result
// false and nothing is built.
bool cContentBuilder::collectJobs(std::vector<sJob>& jobs, sContentReport& report) const
{
    std::vector<fs::path> sources;
    std::error_code failure;
    for (fs::recursive_directory_iterator it(mOptions.content, failure), end; !failure && it != end;
         it.increment(failure))
        if (it->is_regular_file())
            sources.push_back(it->path());
    // Taken before any filtering, so the inputs also list files that other tools read and files
    // that are skipped.
    for (const fs::path& source : sources)
        report.inputs.push_back(source.string());
    if (failure)
    {
        report.errors.push_back(mOptions.content.string() + ": cannot read the folder: " + failure.message());
        return false;
    }
    // Sorted, so that the same sources always make the same archive.
    std::sort(sources.begin(), sources.end());
    std::map<std::string, std::string> makers; // lower-case data name -> source
    for (const fs::path& path : sources)
    {
        const std::string source = fs::relative(path, mOptions.content).generic_string();
        const std::string shown = (mOptions.content / source).string();
        // Only the file's own name is tested for the leading dot; a file inside a folder whose
        // name starts with a dot is still a source.
        if (readByAnotherTool(source) || path.filename().string().front() == '.')
            continue;
        sJob job;
        job.source = source;
        std::string extension = path.extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
        const auto rule = std::find_if(std::begin(kRules), std::end(kRules),
                                       [&](const sRuleByExtension& r) { return extension == r.extension; });
        const bool effect = extension == ".txt" && source.rfind("particles/", 0) == 0;
        if (rule == std::end(kRules) && !effect)
        {
            report.errors.push_back(shown + ": no rule makes data from a file of this kind");
            continue;
        }
        job.rule = effect ? eRule::Effect : rule->rule;
        std::string name = dataName(source);
        // Cuts off the source's extension, which the switch replaces. "gui/logo.svg" has become
        // "logo.svg", is cut to "logo" and ends as "logo.png"; "wall.tga.svg" is cut to "wall.tga"
        // and stays so.
        name.resize(name.size() - extension.size());
        switch (job.rule)
        {
        case eRule::Picture:
        case eRule::Sheet:
        case eRule::Texture:
            // NAME.tga.svg is drawn to a TGA picture, which effect files embed; others become PNG.
            if (name.size() < 4 || name.compare(name.size() - 4, 4, ".tga") != 0)
                name += ".png";
            break;
        case eRule::Sound:
            name += ".wav";
            break;
        case eRule::Music:
            name += ".ogg";
            break;
        case eRule::Effect:
            name += ".mote";
            break;
        default:
            // Copies get back the extension as it was spelt, not the lowered one: "A.JSON" keeps
            // its name.
            name += path.extension().string();
            break;
        }
        job.name = name;
        std::string lower = name;
        std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
        // Compared in lower case, so that names differing only in case collide as well.
        // "gui/Logo.svg" makes "Logo.png" and "logo.png" makes "logo.png": the second one in
        // sorted order is reported, with the first named as the other maker.
        const auto [other, fresh] = makers.emplace(lower, source);
        if (!fresh)
        {
            report.errors.push_back(shown + ": makes " + name + ", which " + other->second + " makes too");
            continue;
        }
        if (!readFile(path, &job.text))
        {
            report.errors.push_back(shown + ": cannot be read");
            continue;
        }
        jobs.push_back(std::move(job));
    }
    return report.errors.empty();
}

// Works in two rounds, because the hash of an effect covers the bytes of built pictures. These
// must be on disk before the effects are hashed, hence the writeOutputs call between the rounds.
void cContentBuilder::runJobs(std::vector<sJob>& jobs, sContentReport& report)
{
    // Marks a job for building when its name is new, its hash differs from the recorded one, or
    // its output has been deleted from the built folder.
    const auto needs = [this](sJob& job, uint64_t hash)
    {
        job.hash = hash;
        const auto built = mBuiltHashes.find(job.name);
        job.needed =
            built == mBuiltHashes.end() || built->second != hash || !fs::exists(mOptions.built / job.name);
    };
    const auto runAll = [this, &jobs](bool effects)
    {
        std::atomic<std::size_t> next{0};
        const auto work = [&]()
        {
            // The atomic counter hands each index to one thread only, so no two threads touch the
            // same job. The vector must not grow or shrink while the workers run.
            for (std::size_t i = next++; i < jobs.size(); i = next++)
                if (jobs[i].needed && (jobs[i].rule == eRule::Effect) == effects)
                    buildJob(jobs[i]);
        };
        // The particle library's prototypes were not made to be built on several threads at once, and
        // the effects are few, so they are written one after the other.
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        // A job setting of 0 means one thread for each core, and hardware_concurrency may itself
        // answer 0, hence the minimum of 1 above.
        const unsigned count = effects ? 1u : mOptions.jobs ? mOptions.jobs : cores;
        std::vector<std::thread> workers;
        // Starts at 1 because the calling thread does a share too: a count of 4 starts three
        // threads, and a count of 1 starts none.
        for (unsigned i = 1; i < count; ++i)
            workers.emplace_back(work);
        work();
        for (std::thread& worker : workers)
            worker.join();
    };

    // Pictures, sounds, music and copies first: effects embed pictures that may be built ones.
    for (sJob& job : jobs)
        if (job.rule != eRule::Effect)
        {
            // Starts from the tool's hash, then adds the source path and the source text. A sheet
            // goes on with the name and bytes of each picture it draws, so editing one of those
            // pictures rebuilds the sheet.
            uint64_t hash = hashText(job.text, hashText(job.source, mToolHash));
            if (job.rule == eRule::Sheet)
                for (const std::string& picture : cPictureSheet::pictures(job.text))
                {
                    std::string bytes;
                    // The result is ignored on purpose of the hash: a missing picture counts as
                    // empty here, and the hash changes once the picture has content.
                    readFile(mOptions.content / fs::path(job.source).parent_path() / picture, &bytes);
                    hash = hashText(bytes, hashText(picture, hash));
                }
            needs(job, hash);
        }
    runAll(false);
    writeOutputs(jobs, report);
    for (sJob& job : jobs)
        if (job.rule == eRule::Effect)
        {
            uint64_t hash = hashText(job.text, hashText(job.source, mToolHash));
            // Frames are looked up beside the effect's output, not beside its source. For
            // "particles/fire.txt" the line "frame spark.tga" reads particles/spark.tga in the
            // built folder, which may have been drawn from spark.tga.svg.
            const fs::path folder = (mOptions.built / job.name).parent_path();
            for (const std::string& frame : effectFrames(job.text))
            {
                std::string bytes;
                readFile(folder / frame, &bytes);
                hash = hashText(bytes, hashText(frame, hash));
            }
            needs(job, hash);
        }
    runAll(true);
}

// Makes the output in memory only. It runs on several threads at once, so it may change nothing
// but its own job; writing files and reporting are left to writeOutputs.
void cContentBuilder::buildJob(sJob& job) const
{
    std::vector<uint8_t> bytes;
    std::string error;
    switch (job.rule)
    {
    case eRule::Copy:
        bytes = asBytes(job.text);
        break;
    case eRule::CopyJson:
    {
        // The parser gets a copy in a writable buffer, so that the line count and the output use
        // the source's bytes untouched.
        std::string text = job.text;
        JsonDoc doc;
        if (doc.parse(text.data()) != eJsonError::Ok)
        {
            const std::size_t at = std::size_t(doc.errorPos() - text.data());
            const std::size_t line =
                std::size_t(std::count(job.text.begin(), job.text.begin() + at, '\n')) + 1;
            error = "not valid JSON (error " + std::to_string(doc.error()) + " at line " +
                    std::to_string(line) + ")";
        }
        bytes = asBytes(job.text);
        break;
    }
    case eRule::CopyXml:
    {
        pugi::xml_document doc;
        const pugi::xml_parse_result parsed = doc.load_buffer(job.text.data(), job.text.size());
        if (!parsed)
            error = std::string("not valid XML: ") + parsed.description() + " at byte " +
                    std::to_string(parsed.offset);
        bytes = asBytes(job.text);
        break;
    }
    case eRule::Picture:
    {
        sPicture picture;
        if (renderSvg(job.text, &picture, &error))
            bytes = fs::path(job.name).extension() == ".tga" ? tgaFile(picture) : pngFile(picture);
        break;
    }
    case eRule::Sheet:
    {
        cPictureSheet sheet;
        sPicture picture;
        if (sheet.parse(job.text, &error) &&
            sheet.render(mOptions.content / fs::path(job.source).parent_path(), &picture, &error))
            bytes = fs::path(job.name).extension() == ".tga" ? tgaFile(picture) : pngFile(picture);
        break;
    }
    case eRule::Texture:
    {
        cProceduralTexture texture;
        sPicture picture;
        if (texture.parse(job.text, &error))
        {
            texture.render(&picture);
            bytes = fs::path(job.name).extension() == ".tga" ? tgaFile(picture) : pngFile(picture);
        }
        break;
    }
    case eRule::Sound:
    {
        cSoundRecipe recipe;
        if (recipe.parse(job.text, &error))
            bytes = recipe.wav();
        break;
    }
    case eRule::Music:
    {
        cMusicScore score;
        // The number passed along is the low 32 bits of a hash of the data name, so building the
        // same piece again passes the same number.
        if (score.parse(job.text, &error))
            bytes = score.ogg(uint32_t(hashText(job.name, 0)), &error);
        break;
    }
    case eRule::Effect:
    {
        cMoteWriter writer;
        if (writer.parse(job.text, (mOptions.built / job.name).parent_path(), error))
        {
            const std::vector<unsigned char> mote = writer.bytes();
            bytes.assign(mote.begin(), mote.end());
        }
        break;
    }
    }
    // Success is judged by the error text alone. The bytes that a copy rule filled in despite a
    // parse error are dropped here.
    if (!error.empty())
        job.error = (mOptions.content / job.source).string() + ": " + error;
    else
        job.outputs.push_back({job.name, std::move(bytes)});
}

// Runs on one thread and is called twice, after the first round in runJobs and again from run for
// the effects. A job that has been dealt with is no longer marked as needed, so the second call
// neither writes nor reports it again.
void cContentBuilder::writeOutputs(std::vector<sJob>& jobs, sContentReport& report)
{
    for (sJob& job : jobs)
    {
        if (!job.needed)
        {
            mNewHashes[job.name] = job.hash;
            continue;
        }
        if (!job.error.empty())
        {
            report.errors.push_back(job.error);
            job.error.clear();
            job.needed = false;
            // Forgotten, so that the next run tries it again whatever it finds on disk.
            mBuiltHashes.erase(job.name);
            continue;
        }
        if (job.outputs.empty())
            continue;
        bool written = true;
        for (const sOutput& output : job.outputs)
        {
            std::string error;
            if (!writeFile(mOptions.built / output.name, output.bytes, &error))
            {
                report.errors.push_back((mOptions.content / job.source).string() + ": " + error);
                written = false;
            }
            else
                report.made.push_back(output.name);
        }
        job.outputs.clear();
        job.needed = false;
        // Recorded only once the file is in place, so that a hash stands for bytes that reached
        // the disk.
        if (written)
            mNewHashes[job.name] = mBuiltHashes[job.name] = job.hash;
    }
}

// Needs the complete job list, since a recorded output whose name no job carries is deleted from
// the built folder.
void cContentBuilder::removeStale(const std::vector<sJob>& jobs)
{
    // Outputs of sources that are gone; a source that failed keeps its last good output.
    for (const auto& [name, hash] : mBuiltHashes)
    {
        const bool kept =
            std::any_of(jobs.begin(), jobs.end(), [&](const sJob& job) { return job.name == name; });
        if (!kept)
        {
            std::error_code ignored;
            fs::remove(mOptions.built / name, ignored);
        }
    }
    for (const sJob& job : jobs)
        if (!mNewHashes.count(job.name) && mBuiltHashes.count(job.name))
            mNewHashes[job.name] = mBuiltHashes[job.name];
    // From here on the map describes this run: placeLoose and packArchive take their files from
    // it, and saveState stores it.
    mBuiltHashes = mNewHashes;
}

// Copies the files that must lie outside the archive from the built folder to the data folder,
// then removes those that an earlier run placed and this one no longer has.
void cContentBuilder::placeLoose(sContentReport& report)
{
    std::vector<std::string> loose;
    for (const auto& [name, hash] : mBuiltHashes)
        if (staysLoose(name))
            loose.push_back(name);
    for (const std::string& name : loose)
    {
        std::string bytes;
        if (!readFile(mOptions.built / name, &bytes))
        {
            report.errors.push_back((mOptions.built / name).string() + ": cannot be read");
            continue;
        }
        const std::vector<uint8_t> data = asBytes(bytes);
        std::string error;
        if (!sameBytes(mOptions.data / name, data) && !writeFile(mOptions.data / name, data, &error))
            report.errors.push_back((mOptions.built / name).string() + ": " + error);
    }
    // mLoose still holds the previous run's names here. The binary search needs the new list in
    // ascending order, which it takes from the iteration order of mBuiltHashes.
    for (const std::string& name : mLoose)
        if (!std::binary_search(loose.begin(), loose.end(), name))
        {
            std::error_code ignored;
            fs::remove(mOptions.data / name, ignored);
        }
    mLoose = loose;
}

// Gathers the built files that do not stay loose and the files of the joined folders, and writes
// the archive only if there are no errors and its contents have changed.
void cContentBuilder::packArchive(sContentReport& report)
{
    // A file on disk and the name it gets in the archive.
    struct sMember
    {
        std::string name;
        fs::path file;
    };
    std::vector<sMember> members;
    for (const auto& [name, hash] : mBuiltHashes)
        if (!staysLoose(name))
            members.push_back({name, mOptions.built / name});
    for (const sJoinedFolder& joined : mOptions.joined)
    {
        std::vector<sMember> found;
        std::error_code failure;
        for (fs::recursive_directory_iterator it(joined.folder, failure), end; !failure && it != end;
             it.increment(failure))
            if (it->is_regular_file() && it->path().extension() != ".part")
                found.push_back(
                    {joined.prefix + "/" + fs::relative(it->path(), joined.folder).generic_string(),
                     it->path()});
        if (failure)
            report.errors.push_back(joined.folder.string() +
                                    ": cannot read the folder: " + failure.message());
        // Folders are listed in no fixed order, and both the hash and the archive depend on the
        // order of the members.
        std::sort(found.begin(), found.end(),
                  [](const sMember& a, const sMember& b) { return a.name < b.name; });
        for (const sMember& member : found)
            report.inputs.push_back(member.file.string());
        members.insert(members.end(), found.begin(), found.end());
    }

    tpkpack::sPackOptions options;
    tpkpack::cTpkWriter writer(options);
    uint64_t hash = mToolHash;
    for (sMember& member : members)
    {
        std::string bytes;
        std::string error;
        if (!readFile(member.file, &bytes))
            error = "cannot be read";
        // Covers names as well as bytes, in order, so renaming, adding or removing a member
        // changes the hash just as an edit does.
        hash = hashText(bytes, hashText(member.name, hash));
        if (error.empty() && !writer.add(member.name, asBytes(bytes), &error))
            error = "cannot go into the archive: " + error;
        if (!error.empty())
            report.errors.push_back(member.file.string() + ": " + error);
    }
    const fs::path archive = mOptions.data / kArchiveName;
    // The existence test brings back an archive that was deleted although its contents are
    // unchanged.
    if (!report.errors.empty() || (hash == mArchiveHash && fs::exists(archive)))
        return;
    std::string error;
    if (!writeFile(archive, writer.build(), &error))
    {
        report.errors.push_back(archive.string() + ": " + error);
        return;
    }
    // Set only after a successful write; after a failure the old hash remains, and the next run
    // sees a difference and tries again.
    mArchiveHash = hash;
    report.archiveWritten = true;
}

// Reads lines of three fields parted by tabs: kind, name and a hash in hexadecimal. Without a
// state file nothing is recorded, so every job counts as new. Lines with fewer than two tabs or an
// unknown kind are passed over.
void cContentBuilder::loadState()
{
    std::string text;
    if (!readFile(mOptions.state / "contentbuild.state", &text))
        return;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
    {
        const std::size_t tab = line.find('\t');
        // Without a first tab the second is set to npos as well, so the one test below covers both
        // cases.
        const std::size_t second = tab == std::string::npos ? tab : line.find('\t', tab + 1);
        if (second == std::string::npos)
            continue;
        const std::string kind = line.substr(0, tab);
        const std::string name = line.substr(tab + 1, second - tab - 1);
        const uint64_t hash = std::strtoull(line.c_str() + second + 1, nullptr, 16);
        if (kind == "built")
            mBuiltHashes[name] = hash;
        else if (kind == "loose")
            mLoose.push_back(name);
        else if (kind == "archive")
            mArchiveHash = hash;
    }
    std::sort(mLoose.begin(), mLoose.end());
}

// Writes the format that loadState reads; a change to one needs the same change in the other.
void cContentBuilder::saveState() const
{
    std::string text;
    for (const auto& [name, hash] : mBuiltHashes)
        text += "built\t" + name + "\t" + hexHash(hash) + "\n";
    // The 0 only fills the third field, without which loadState would pass over the line.
    for (const std::string& name : mLoose)
        text += "loose\t" + name + "\t0\n";
    // The name is there for the same reason: loadState takes only the hash from this line.
    text += "archive\t" + std::string(kArchiveName) + "\t" + hexHash(mArchiveHash) + "\n";
    std::string error;
    writeFile(mOptions.state / "contentbuild.state", asBytes(text), &error);
}
