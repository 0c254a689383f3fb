#pragma once
// The fader template, from the data asset "data/scene-switching".
#include <string>
#include <tuple>

#include "engine/json/JsonFields.h"

namespace earshot {

struct FaderSettings {
    float fadeDuration = 0.5f;     // seconds of one fade
    std::string color = "#000000"; // what covers the screen
    float initialAlpha = 1.0f;     // a new scene stays covered until its fade-in starts
    int sortOrder = 1000;          // drawn above every other UI canvas

    static constexpr auto JsonFields() {
        using engine::json::Field;
        using F = FaderSettings;
        return std::tuple{Field{"fadeDuration", &F::fadeDuration}, Field{"color", &F::color},
                          Field{"initialAlpha", &F::initialAlpha}, Field{"sortOrder", &F::sortOrder}};
    }
};

} // namespace earshot
