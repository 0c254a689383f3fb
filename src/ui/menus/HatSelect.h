#pragma once
// The hat page: the worn hat's name, description and picture, "N of M hats unlocked", and one
// button that steps to the next unlocked hat by Id (back to the first after the last). The choice
// is worn at once and stored (written when the page closes, so the next start wears it); with the
// screen reader on the new hat's name is read, and the "Change Hat" sound plays in both modes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/events/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Weak.h"

namespace engine {
class Button;
class Image;
class Label;
class Picture;
} // namespace engine

namespace earshot {

class Audio;
class Hats;
class Preferences;
struct WizardingHat;

class HatSelect : public engine::ComponentOf<HatSelect> {
public:
    static constexpr const char* CHANGE_HAT_SFX = "Change Hat";
    using Hat = std::shared_ptr<const WizardingHat>;

    struct Parts {
        engine::Label* hatName = nullptr;
        engine::Label* hatDescription = nullptr;
        engine::Label* hatsUnlocked = nullptr;   // visible and spoken formats: {0} unlocked, {1} all
        engine::Image* hatImage = nullptr;
        engine::Button* changeHatButton = nullptr;
    };
    struct Services {
        Hats* hats = nullptr;
        Preferences* preferences = nullptr;
        Audio* audio = nullptr;
        // The worn hat of the app (read and set), and the picture of a hat's sprite.
        std::function<Hat()> wornHat;
        std::function<void(Hat)> wear;
        std::function<std::shared_ptr<const engine::Picture>(const std::string&)> picture;
    };

    HatSelect(Parts parts, Services services);

    void ChangeHat();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void UpdateHatInfo(const WizardingHat& hat);

    Parts parts;
    Services services;
    std::string hatsUnlockedFormat, hatsUnlockedAccessibleFormat;
    std::vector<Hat> unlockedHats;
    engine::ListenerHandle changeListener;
    bool changed = false;   // a hat was chosen since the page opened
};

} // namespace earshot
