#pragma once
// How the results name the stars (the "starResults" object of assets/data/game-overlays.json): the
// count earned and, when one was missed, which. Absent keys keep these values.
#include <string>
#include <tuple>

#include "engine/json/JsonFields.h"

namespace earshot {

struct StarResultTexts {
    std::string missedFormat = "{0}, {1}";   // {0}: the star container's own text ("2 stars earned")
    std::string livesMissed = "the lives star was missed";
    std::string performanceMissed = "the performance star was missed";
    std::string bothMissed = "the lives and performance stars were missed";

    static constexpr auto JsonFields() {
        using engine::json::Field;
        using D = StarResultTexts;
        return std::tuple{Field{"missedFormat", &D::missedFormat}, Field{"livesMissed", &D::livesMissed},
                          Field{"performanceMissed", &D::performanceMissed}, Field{"bothMissed", &D::bothMissed}};
    }
};

} // namespace earshot
