#pragma once
// The gesture recogniser's configuration, from the data asset "data/touch-input".
#include <tuple>

#include "engine/json/JsonFields.h"

namespace earshot {

struct TouchInputSettings {
    // The longest touch that is a tap; a still finger counts as a hold after it.
    float tapDuration = 0.2f;

    static constexpr auto JsonFields() {
        return std::tuple{engine::json::Field{"tapDuration", &TouchInputSettings::tapDuration}};
    }
};

} // namespace earshot
