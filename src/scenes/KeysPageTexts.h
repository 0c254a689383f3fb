#pragma once
// The words of the keys page and of the two controls it adds to the options page (the Keys button
// and the Rumble switch), from the data asset "data/keys-page". Every field has a default, so a
// missing or broken file still gives a working page.
#include <string>
#include <tuple>

#include "engine/input/KeyAction.h"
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

    // The action's name as the page lists it ("Tap and hold").
    const std::string& NameOf(engine::KeyAction action) const {
        switch (action) {
        case engine::KeyAction::SwipeUp: return swipeUp;
        case engine::KeyAction::SwipeDown: return swipeDown;
        case engine::KeyAction::SwipeLeft: return swipeLeft;
        case engine::KeyAction::SwipeRight: return swipeRight;
        case engine::KeyAction::Press: return press;
        case engine::KeyAction::Pause: return pause;
        case engine::KeyAction::ReadOut1: return readOut1;
        case engine::KeyAction::ReadOut2: return readOut2;
        case engine::KeyAction::ReadOut3: return readOut3;
        }
        return press;
    }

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
