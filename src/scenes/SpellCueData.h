#pragma once
// The spell cue's look (the "spellCue" object of assets/data/game-overlays.json): the two
// opacities, where the cue sits, how large its icons and its cast display are, and which pictures
// it shows. Absent keys keep these values.
#include <string>
#include <tuple>

#include "engine/json/JsonFields.h"

namespace earshot {

struct SpellCueData {
    float activeAlpha = 0.9f;     // while a finger is on the screen
    float inactiveAlpha = 0.4f;   // otherwise
    float centreX = 0.5f;         // the cue's centre, as fractions of the screen's width and height
    float centreY = 0.6f;         // (from the top)
    float iconSize = 128;         // an icon's side at full size, in pixels (it rests at half)
    float iconDistance = 112;     // from the centre to each icon's centre, in pixels
    float castSize = 240;         // the cast display's side, in pixels
    std::string elementPicture = "{0} Element";            // {0} = the element's name
    std::string disabledPicture = "{0} Element Disabled";
    std::string unknownPicture = "Unknown Element";
    std::string castPicture = "Cast Cue";
    // The low-vision look's icons (every one at full opacity there, so each keeps 7:1 on black).
    std::string highContrastElementPicture = "{0} Element High Contrast";
    std::string highContrastDisabledPicture = "{0} Element High Contrast Disabled";
    std::string highContrastUnknownPicture = "Unknown Element High Contrast";

    static constexpr auto JsonFields() {
        using engine::json::Field;
        using D = SpellCueData;
        return std::tuple{Field{"activeAlpha", &D::activeAlpha},         Field{"inactiveAlpha", &D::inactiveAlpha},
                          Field{"centreX", &D::centreX},                 Field{"centreY", &D::centreY},
                          Field{"iconSize", &D::iconSize},               Field{"iconDistance", &D::iconDistance},
                          Field{"castSize", &D::castSize},               Field{"elementPicture", &D::elementPicture},
                          Field{"disabledPicture", &D::disabledPicture}, Field{"unknownPicture", &D::unknownPicture},
                          Field{"castPicture", &D::castPicture},
                          Field{"highContrastElementPicture", &D::highContrastElementPicture},
                          Field{"highContrastDisabledPicture", &D::highContrastDisabledPicture},
                          Field{"highContrastUnknownPicture", &D::highContrastUnknownPicture}};
    }
};

} // namespace earshot
