#pragma once
// Turns the readable sources under Content/ into the game's data: every built file under its data
// name in the built folder, the files the engine reads before the archive opens loose in the asset
// folder, and the rest packed into the asset folder's data.tpk. Only outputs whose inputs changed
// are made again, and the same sources always give the same bytes.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

/// A folder made by another build step whose files join the archive under a name prefix.
struct sJoinedFolder
{
    std::string prefix; ///< e.g. "levels"; its files are named "levels/<path inside the folder>".
    std::filesystem::path folder;
};

struct sContentOptions
{
    std::filesystem::path content; ///< The sources.
    std::filesystem::path built;   ///< Every built file under its data name.
    std::filesystem::path data;    ///< The asset folder: loose files and the archive.
    std::filesystem::path state;   ///< Where the record of what was built from what is kept.
    std::vector<sJoinedFolder> joined;
    unsigned jobs = 0; ///< Worker threads; 0 for one per core.
    bool verbose = false;
};

/// What one run did, for the log and the tests.
struct sContentReport
{
    std::vector<std::string> errors; ///< "<source file>: <reason>", sorted.
    std::vector<std::string> made;   ///< Data names of the outputs made again, sorted.
    std::vector<std::string> inputs; ///< Every source and joined file read, for the build's depfile.
    bool archiveWritten = false;
};

class cContentBuilder
{
public:
    static constexpr const char* kArchiveName = "data.tpk";

    explicit cContentBuilder(sContentOptions options) : mOptions(std::move(options)) {}

    /// Builds what changed; the report's errors are empty on success.
    sContentReport run();

    /// The data name of a source's path inside Content/ (the gui and r3d trees lie over the data root).
    static std::string dataName(const std::string& sourcePath);
    /// Whether a data name stays loose in the asset folder rather than going into the archive.
    static bool staysLoose(const std::string& dataName);

private:
    struct sOutput
    {
        std::string name; ///< Data name.
        std::vector<uint8_t> bytes;
    };
    struct sJob;

    bool collectJobs(std::vector<sJob>& jobs, sContentReport& report) const;
    void runJobs(std::vector<sJob>& jobs, sContentReport& report);
    void buildJob(sJob& job) const;
    void writeOutputs(std::vector<sJob>& jobs, sContentReport& report);
    void removeStale(const std::vector<sJob>& jobs);
    void placeLoose(sContentReport& report);
    void packArchive(sContentReport& report);
    void loadState();
    void saveState() const;

    sContentOptions mOptions;
    uint64_t mToolHash = 0;
    std::map<std::string, uint64_t> mBuiltHashes; ///< Output name -> hash of what it was made from.
    std::map<std::string, uint64_t> mNewHashes;
    uint64_t mArchiveHash = 0;
    std::vector<std::string> mLoose; ///< Names last placed loose in the asset folder.
};
