#pragma once
// What a tutorial level grants: one data asset per unlock in the resource folder "Unlocks".
#include <string>
#include <tuple>

#include "engine/json/JsonFields.h"

namespace earshot {

struct Unlock {
    std::string Name;         // the key a level's Unlock field names
    std::string Description;  // shown and spoken by the post-game overlay
    std::string Sprite;       // picture name in the resource folder "Pictures"

    static constexpr auto JsonFields() {
        using engine::json::Field;
        return std::tuple{Field{"Name", &Unlock::Name}, Field{"Description", &Unlock::Description},
                          Field{"Sprite", &Unlock::Sprite}};
    }
};

} // namespace earshot
