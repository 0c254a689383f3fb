/*
 * Resolves effect names to shared clips through one map; the list lookup goes through the single
 * one, so both share its cache and its warning.
 */
#include "scenes/SfxLibrary.h"

#include "engine/audio/AudioClip.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

namespace earshot {

SfxLibrary& SfxLibrary::Shared() {
    static SfxLibrary library;
    return library;
}

SfxLibrary::Clip SfxLibrary::Get(const std::string& name, std::string_view usedBy) {
    if (name.empty()) return nullptr;
    if (auto it = clips.find(name); it != clips.end()) return it->second;
    const auto& resources = engine::Resources::Global();
    Clip clip;
    // A clip that is there but cannot be read is reported by the clip loader, naming the file.
    if (resources.Find("Sfx", name, engine::AssetKind::Audio)) {
        clip = resources.LoadAudioClip("Sfx", name);
    } else {
        engine::Log::Once(engine::LogLevel::Warning, "The sound effect '" + name + "' (" + std::string(usedBy) +
                                                         ") is not in the \"Sfx\" folder; it stays silent.");
    }
    // Null results are kept as well: a name that is missing or fails to load is not tried again,
    // and the warning names only the first user that asked.
    clips.emplace(name, clip);
    return clip;
}

std::vector<SfxLibrary::Clip> SfxLibrary::GetAll(const std::vector<std::string>& names, std::string_view usedBy) {
    std::vector<Clip> out;
    out.reserve(names.size());
    // Names without a clip still add a null entry, so the result matches names in length and
    // order.
    for (const auto& n : names) out.push_back(Get(n, usedBy));
    return out;
}

} // namespace earshot
