/*
 * Describes two title pages as plain data with their defaults. Each struct lists its members in a
 * JsonFields tuple that ties a JSON key to a member pointer; the outer tuple's members are pages
 * themselves, so the page's tuple describes the objects nested under both keys.
 */
#pragma once
// The stand-in splash and menu pages, from the data asset "data/title-cards".
#include <string>
#include <tuple>

#include "engine/json/JsonMapper.h"

namespace earshot {

struct TitleCardPage {
    std::string title;
    std::string subtitle;
    std::string spokenText;
    std::string nextScene;
    float minimumSeconds = 0;
    std::string background = "#101020";
    std::string textColor = "#F0F0F0";

    // This tuple is the only link here between key and member, so a new member needs an entry too.
    static constexpr auto JsonFields() {
        using engine::json::Field;
        using P = TitleCardPage;
        return std::tuple{Field{"title", &P::title},           Field{"subtitle", &P::subtitle},
                          Field{"spokenText", &P::spokenText}, Field{"nextScene", &P::nextScene},
                          Field{"minimumSeconds", &P::minimumSeconds}, Field{"background", &P::background},
                          Field{"textColor", &P::textColor}};
    }
};

struct TitleCardSettings {
    TitleCardPage splash;
    TitleCardPage menu;

    static constexpr auto JsonFields() {
        using engine::json::Field;
        return std::tuple{Field{"splash", &TitleCardSettings::splash}, Field{"menu", &TitleCardSettings::menu}};
    }
};

} // namespace earshot
