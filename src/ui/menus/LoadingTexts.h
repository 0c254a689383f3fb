#pragma once
// What the scene switcher says and shows while a level's packs come in, and when they fail, from the
// data asset "data/scene-switching" (so a language's catalogue carries them). {0} of levelName is
// the level's number; {0} of failed is that name and {1} what went wrong.
#include <string>
#include <tuple>

#include "engine/json/JsonFields.h"

namespace earshot {

struct LoadingTexts {
    std::string loading = "Loading";
    std::string levelName = "Level {0}";
    std::string failed = "{0} could not be loaded: {1}. Back to the menu.";
    std::string tooLong = "its download took too long";

    static constexpr auto JsonFields() {
        using engine::json::Field;
        using T = LoadingTexts;
        return std::tuple{Field{"loadingText", &T::loading}, Field{"levelNameText", &T::levelName},
                          Field{"loadFailedText", &T::failed}, Field{"loadTooLongText", &T::tooLong}};
    }
};

} // namespace earshot
