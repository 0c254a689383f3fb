#pragma once
// Tells the player, by voice, when their progress could not be saved (a full disk, a data folder
// that cannot be written): the log alone reaches no one who plays. It is said once; while saves
// keep failing it is not said again, and once a save works a later failure is told anew. The
// values stay set in the meantime and the next save writes them.
//
// It lives on the start-up object beside the preferences it listens to.
#include <string>
#include <tuple>

#include "engine/events/Event.h"
#include "engine/json/JsonFields.h"
#include "engine/scene/Component.h"

namespace earshot {

class Preferences;

class SaveFailureNotice : public engine::ComponentOf<SaveFailureNotice> {
public:
    // From the data asset "data/save-notice".
    struct Settings {
        std::string notSaved = "Your progress could not be saved. It will be saved at the next chance.";
        static constexpr auto JsonFields() { return std::tuple{engine::json::Field{"notSaved", &Settings::notSaved}}; }
    };

    SaveFailureNotice(Preferences& preferences, Settings settings);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Saved(bool ok);

    Preferences& preferences;
    Settings settings;
    engine::ListenerHandle listener;
    bool told = false;   // said, and no save has worked since
};

} // namespace earshot
