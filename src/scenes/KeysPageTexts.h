#pragma once
// The words of the keys page and of the two controls it adds to the options page (the Keys button
// and the Rumble switch), from the data asset "data/keys-page". Every field has a default, so a
// missing or broken file still gives a working page.
#include <string>
#include <tuple>

#include "engine/json/JsonFields.h"
#include "scenes/MenuTexts.h"
#include "ui/menus/KeyBindingsPage.h"

namespace earshot {

struct KeysPageTexts {
    PageText page{"Keys", "Choose an action, then press the key you want for it."};
    std::string keysButton = "Keys", rumble = "Rumble", resetKeys = "Default keys";
    std::string swipeUp = "Swipe up", swipeDown = "Swipe down", swipeLeft = "Swipe left", swipeRight = "Swipe right",
                press = "Tap and hold", pause = "Pause", readOut1 = "Say lives", readOut2 = "Say score",
                readOut3 = "Say super gauge";
    KeyBindingsPage::Texts said;

    static constexpr auto JsonFields() {
        using engine::json::Field;
        using T = KeysPageTexts;
        return std::tuple{Field{"page", &T::page},           Field{"keysButton", &T::keysButton},
                          Field{"rumble", &T::rumble},       Field{"resetKeys", &T::resetKeys},
                          Field{"swipeUp", &T::swipeUp},     Field{"swipeDown", &T::swipeDown},
                          Field{"swipeLeft", &T::swipeLeft}, Field{"swipeRight", &T::swipeRight},
                          Field{"press", &T::press},         Field{"pause", &T::pause},
                          Field{"readOut1", &T::readOut1},   Field{"readOut2", &T::readOut2},
                          Field{"readOut3", &T::readOut3},   Field{"said", &T::said}};
    }
};

} // namespace earshot
