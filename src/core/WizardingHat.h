#pragma once
// A collectible hat: one data asset per hat in the resource folder "Wizarding Hats".
#include <string>
#include <tuple>

#include "engine/json/JsonFields.h"

namespace earshot {

struct WizardingHat {
    int Id = 0;               // unique; some Ids change a rule of play while the hat is worn
    std::string Name;         // shown and spoken on the hat select page
    std::string Description;  // shown and spoken on the hat select page
    float ScoreBonus = 0.0f;  // extra score factor, in every mode
    // Name of the hat's picture in the resource folder "Pictures" (loaded by the page that shows it).
    std::string Sprite;

    static constexpr auto JsonFields() {
        using engine::json::Field;
        return std::tuple{Field{"Id", &WizardingHat::Id}, Field{"Name", &WizardingHat::Name},
                          Field{"Description", &WizardingHat::Description},
                          Field{"ScoreBonus", &WizardingHat::ScoreBonus}, Field{"Sprite", &WizardingHat::Sprite}};
    }
};

} // namespace earshot
