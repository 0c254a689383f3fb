#pragma once
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "bake/BakeJob.h"

namespace bake {

class SpeakerBook;

struct BakeOptions {
    std::filesystem::path assets;   // the repo's assets/ folder
    std::filesystem::path out;      // the build's asset tree
    std::filesystem::path stamps;   // where the stamps live (outside the asset tree)
    int threads = 0;                // 0: one per core it may run on
    bool force = false;             // bake everything, stamps or not
    bool verbose = false;
};

struct BakeReport {
    int planned = 0;
    int baked = 0;
    int upToDate = 0;
    int copied = 0;
    int removed = 0;
    double seconds = 0.0;
    std::vector<std::string> errors;
};

// Makes the whole asset tree: mirrors the data folders, then bakes every recipe whose stamp is
// out of date, then removes baked files whose recipe is gone.
class Baker {
public:
    // The folders the baker owns in the asset tree; nothing else may put files there.
    static const std::vector<std::string>& bakedFolders();

    explicit Baker(BakeOptions options);
    BakeReport run();

    // Every job, up to date or not (used by --list and by the report).
    std::vector<BakeJob> plan();

private:
    void planSounds(const std::string& recipeFolder, const std::string& folder, const std::string& extension,
                    std::vector<BakeJob>& jobs);
    void planVoiceLines(std::vector<BakeJob>& jobs);
    void planTranslatedVoiceLines(const nlohmann::json& lines,
                                  const SpeakerBook& speakers, double target, std::vector<BakeJob>& jobs);
    void planMusic(std::vector<BakeJob>& jobs);
    void planPictures(std::vector<BakeJob>& jobs);
    BakeJob makeJob(const std::string& folder, const std::string& name, const std::string& extension,
                    const std::filesystem::path& source, const std::string& recipeText);
    int removeStale(const std::vector<BakeJob>& all);

    BakeOptions options_;
};

}  // namespace bake
