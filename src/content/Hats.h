#pragma once
// The hat catalogue and the keeper of the hat unlock rules. Hats are the data assets of the resource
// folder "Wizarding Hats"; which are unlocked lives only in the settings store ("HatsUnlocked",
// through Preferences) and is read afresh on every query.
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "core/HatId.h"
#include "core/WizardingHat.h"
#include "engine/json/JsonFields.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Component.h"

namespace earshot {

class Levels;
class Preferences;

class Hats : public engine::ComponentOf<Hats> {
public:
    // The endless feats at which four hats unlock (counts over all endless runs). Configured on the
    // component; the start-up object reads them from the data asset "data/endless-hat-thresholds".
    struct Thresholds {
        int endlessSuperModeUsedThreshold = 0;
        int endlessTrickstersKilledThreshold = 0;
        int endlessBadHitsThreshold = 0;
        int endlessTeaReceivedThreshold = 0;

        static constexpr auto JsonFields() {
            using engine::json::Field;
            return std::tuple{Field{"endlessSuperModeUsedThreshold", &Thresholds::endlessSuperModeUsedThreshold},
                              Field{"endlessTrickstersKilledThreshold", &Thresholds::endlessTrickstersKilledThreshold},
                              Field{"endlessBadHitsThreshold", &Thresholds::endlessBadHitsThreshold},
                              Field{"endlessTeaReceivedThreshold", &Thresholds::endlessTeaReceivedThreshold}};
        }
    };

    Hats() = default;
    explicit Hats(Thresholds thresholds) : thresholds(thresholds) {}
    // The thresholds of the data asset (a missing or broken file is logged and gives all zeros).
    static Thresholds LoadThresholds(const engine::Resources& resources);
    const Thresholds& GetThresholds() const { return thresholds; }

    // Throws KeyNotFoundError "Could not find hat with id {0}.".
    const std::shared_ptr<const WizardingHat>& GetHat(int id) const;
    // All hats by ascending Id.
    std::vector<std::shared_ptr<const WizardingHat>> GetHats() const;
    // The unlocked hats by ascending Id; stored Ids that do not parse or name no hat are skipped.
    std::vector<std::shared_ptr<const WizardingHat>> GetUnlockedHats() const;
    int GetHatCount() const { return static_cast<int>(hats.size()); }
    bool IsHatUnlocked(int id) const;
    bool IsHatUnlocked(HatId id) const { return IsHatUnlocked(HatNumber(id)); }
    // The hat the player chose and stored ("SelectedHat"). A stored Id the catalogue does not know
    // gives the first unlocked hat instead (logged once), so a broken save never leaves the player
    // without a hat; null only for an empty catalogue.
    std::shared_ptr<const WizardingHat> StoredHat() const;
    // Applies the unlock rules (story progress, endless feats, all stars) and flushes the store when
    // something was unlocked. Reads the preferences and the levels handed in. Run wherever a hat can
    // have been earned: at start-up, when a story level is won, when an endless run ends, and when
    // the endless page opens.
    void CheckHatUnlocks();
    // The stored unlocks and the level catalogue the rules read; the start-up hands them in.
    void UseServices(Preferences& preferences, const Levels& catalogue) {
        prefs = &preferences;
        levels = &catalogue;
    }

    // Fills the catalogue (Awake does this with the global resources); the start-up wears hat 0. Without a
    // hat 0 in the folder a plain stand-in is added, so that the game goes on (logged).
    void Load(const engine::Resources& resources);
    void Add(WizardingHat hat);

protected:
    void Awake() override;

private:
    Thresholds thresholds;
    std::map<int, std::shared_ptr<const WizardingHat>> hats;
    Preferences* prefs = nullptr;
    const Levels* levels = nullptr;

    Preferences& Prefs() const;
};

} // namespace earshot
