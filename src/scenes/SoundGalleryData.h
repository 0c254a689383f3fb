/*
 * Plain records for the gallery: one top-level object holding a volume and a list of entries. Each
 * record pairs its JSON keys with its members in a compile-time table, and the member initialisers
 * are the values it holds before anything is read.
 */
#pragma once
// The sound gallery's entries, from the data asset "data/sound-gallery" (see its "about").
#include <string>
#include <tuple>
#include <vector>

#include "engine/json/JsonFields.h"

namespace earshot {

struct SoundGalleryEntryData {
    std::string label;
    std::string text;
    std::string sound;
    std::string lane = "Middle";
    bool near = true;
    int opensAt = 1;

    static constexpr auto JsonFields() {
        using engine::json::Field;
        using E = SoundGalleryEntryData;
        return std::tuple{Field{"label", &E::label}, Field{"text", &E::text},   Field{"sound", &E::sound},
                          Field{"lane", &E::lane},   Field{"near", &E::near},   Field{"opensAt", &E::opensAt}};
    }
};

struct SoundGalleryData {
    float farVolume = 0.3f;
    std::vector<SoundGalleryEntryData> entries;

    static constexpr auto JsonFields() {
        using engine::json::Field;
        // The entries are described by their own JsonFields table above, so this one names only
        // the list.
        return std::tuple{Field{"farVolume", &SoundGalleryData::farVolume}, Field{"entries", &SoundGalleryData::entries}};
    }
};

} // namespace earshot
