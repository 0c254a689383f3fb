#pragma once
#include <filesystem>
#include <map>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "voice/Speaker.h"

namespace bake {

// Every character's voice, from assets/recipes/voices.json ({"Speaker Name": {...}, ...}).
class SpeakerBook {
public:
    SpeakerBook() = default;
    explicit SpeakerBook(const nlohmann::json& speakers);
    static SpeakerBook load(const std::filesystem::path& file);

    // Throws std::runtime_error listing the known speakers when the name is not one of them.
    const Speaker& get(const std::string& name) const;
    // The speaker's definition as text, so a change to a voice re-bakes every line it speaks.
    std::string fingerprint(const std::string& name) const;

private:
    std::map<std::string, Speaker> speakers_;
    std::map<std::string, std::string> source_;
};

}  // namespace bake
