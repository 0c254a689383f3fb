/*
 * Looks up the sound names listed in code among the audio assets and turns each one without a clip
 * into a message, which ReportMissingSoundNames logs as a warning.
 */
#include "audio/SoundNameCheck.h"

#include "core/SoundNames.h"
#include "engine/log/Log.h"

namespace earshot {
namespace {
template <class Names>
void Check(const engine::Resources& resources, const char* folder, const char* what, const Names& names,
           std::vector<std::string>& out) {
    for (const SoundName& n : names) {
        if (resources.Find(folder, n.name, engine::AssetKind::Audio)) continue;
        out.push_back(std::string(what) + " \"" + std::string(n.name) + "\", asked for by " + std::string(n.askedBy) +
                      ", has no clip in \"" + folder + "\" under " + resources.Root().string() + "; it plays nothing.");
    }
}
} // namespace

std::vector<std::string> MissingSoundNames(const engine::Resources& resources) {
    std::vector<std::string> out;
    // Both checks append to the same vector, so messages about sound effects come before those
    // about voice lines.
    Check(resources, "Sfx", "Sound effect", sfx::All, out);
    Check(resources, "Voice Lines", "Voice line", voice::All, out);
    return out;
}

int ReportMissingSoundNames(const engine::Resources& resources) {
    const auto missing = MissingSoundNames(resources);
    for (const auto& message : missing) engine::Log::Once(engine::LogLevel::Warning, message);
    // Counts every missing name, including those Log::Once has already logged in an earlier call.
    return static_cast<int>(missing.size());
}

} // namespace earshot
