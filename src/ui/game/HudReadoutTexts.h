#pragma once
// What the HUD's read-outs say (the "readouts" object of assets/data/game-overlays.json). Texts
// with {0} and {1} are formats; numbers in them are written as the screen reader's locale writes
// them. Absent keys keep these values.
#include <string>
#include <tuple>

#include "engine/json/JsonFields.h"

namespace earshot {

struct HudReadoutTexts {
    std::string lives = "Lives: {0}";
    std::string gauge = "Super Gauge: {0}";                        // {0}: the charge or the time left
    std::string gaugeSecondsLeft = "{0} seconds left";             // {0}: seconds, one decimal
    std::string gaugeAbsent = "No super spell in this level";
    std::string score = "Score: {0}";                              // endless runs
    std::string storyScore = "Good hits: {0}, mistakes: {1}";      // story levels keep no score
    std::string performanceStarKept = "{0}. The performance star is still yours";   // {0}: storyScore
    std::string performanceStarLost = "{0}. The performance star is lost";

    static constexpr auto JsonFields() {
        using engine::json::Field;
        using D = HudReadoutTexts;
        return std::tuple{Field{"lives", &D::lives},
                          Field{"gauge", &D::gauge},
                          Field{"gaugeSecondsLeft", &D::gaugeSecondsLeft},
                          Field{"gaugeAbsent", &D::gaugeAbsent},
                          Field{"score", &D::score},
                          Field{"storyScore", &D::storyScore},
                          Field{"performanceStarKept", &D::performanceStarKept},
                          Field{"performanceStarLost", &D::performanceStarLost}};
    }
};

} // namespace earshot
