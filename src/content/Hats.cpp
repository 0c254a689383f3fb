/*
 * Keeps the hats in a map by Id and works out which are unlocked from a comma-separated text in
 * the preferences. Load fills the map through Add, and GetUnlockedHats matches the stored Ids
 * against it. IsHatUnlocked, the fallback in StoredHat and the rules in CheckHatUnlocks all build
 * on that list. UseServices must run before any of these four, and the map must be loaded, or
 * every stored Id is passed over as unknown.
 */
#include "content/Hats.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <set>
#include <string>
#include <string_view>

#include "content/Level.h"
#include "content/Levels.h"
#include "content/Preferences.h"
#include "core/KeyNotFoundError.h"
#include "engine/log/Log.h"
#include "engine/resources/ResourceData.h"

namespace earshot {
namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// A stored Id: decimal, white space around and a leading sign allowed.
std::optional<int> ParseId(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    // from_chars takes a leading minus but no plus, so the plus is removed here: " +3 " gives 3.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The number must fill the whole piece: "3x" stops at the x and gives nothing, as does a value
    // too large for an int.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}
} // namespace

Hats::Thresholds Hats::LoadThresholds(const engine::Resources& resources) {
    if (auto loaded = resources.LoadData<Thresholds>("data", "endless-hat-thresholds")) return *loaded;
    return Thresholds{};
}

// The reference is to the map's own pointer, so it lasts until Load clears the map; copy the
// pointer to keep a hat longer.
const std::shared_ptr<const WizardingHat>& Hats::GetHat(int id) const {
    auto it = hats.find(id);
    if (it == hats.end()) throw KeyNotFoundError("Could not find hat with id " + std::to_string(id) + ".");
    return it->second;
}

Preferences& Hats::Prefs() const {
    assert(prefs && "Hats: no preferences; call UseServices when the start-up object is built");
    return *prefs;
}

std::vector<std::shared_ptr<const WizardingHat>> Hats::GetHats() const {
    std::vector<std::shared_ptr<const WizardingHat>> out;
    out.reserve(hats.size());
    for (const auto& [id, hat] : hats) out.push_back(hat);
    return out;
}

std::vector<std::shared_ptr<const WizardingHat>> Hats::GetUnlockedHats() const {
    std::string stored = Prefs().UnlockedHats();
    std::vector<std::shared_ptr<const WizardingHat>> out;
    // Holds views into `stored`, which must therefore stay alive and unchanged during the loop.
    // With hats 1 and 3 in the catalogue, "3,+3,,x,1" keeps 3, drops "+3" as the same Id, skips
    // the empty piece and the x, keeps 1, and is sorted to 1, 3.
    std::set<std::string_view> seen;
    std::set<int> taken;   // "3" and "+3" are the same hat: list it once
    std::string_view rest = stored;
    while (!rest.empty()) {
        auto comma = rest.find(',');
        std::string_view piece = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
        if (piece.empty() || !seen.insert(piece).second) continue;
        auto id = ParseId(piece);
        if (!id) continue;
        auto it = hats.find(*id);
        if (it == hats.end() || !taken.insert(*id).second) continue;
        out.push_back(it->second);
    }
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a->Id < b->Id; });
    return out;
}

bool Hats::IsHatUnlocked(int id) const {
    for (const auto& hat : GetUnlockedHats()) {
        if (hat->Id == id) return true;
    }
    return false;
}

std::shared_ptr<const WizardingHat> Hats::StoredHat() const {
    try {
        return GetHat(Prefs().SelectedHat());
    } catch (const KeyNotFoundError& e) {
        engine::Log::Once(engine::LogLevel::Warning, std::string("The stored hat is unknown (") + e.what() + "); the first hat is worn.");
    }
    // The list is sorted, so its front is the lowest unlocked Id; with nothing unlocked, the
    // lowest Id of the catalogue is taken.
    auto unlocked = GetUnlockedHats();
    if (!unlocked.empty()) return unlocked.front();
    return hats.empty() ? nullptr : hats.begin()->second;
}

void Hats::CheckHatUnlocks() {
    auto& prefs = Prefs();
    assert(levels && "Hats: no level catalogue; call UseServices when the start-up object is built");
    bool changed = false;
    auto unlock = [&](int id) {
        prefs.UnlockHat(id);
        changed = true;
    };
    const int progress = prefs.StoryModeProgress();
    for (const auto& level : levels->GetLevels()) {
        // A level whose Index equals the progress counts: at progress 4, the levels up to Index 4
        // give their hats.
        if (level->HatUnlocks.empty() || level->Index > progress) continue;
        for (int id : level->HatUnlocks) {
            if (!IsHatUnlocked(id)) unlock(id);
        }
    }
    // Reaching the threshold is enough: at 10, a count of 10 unlocks. Testing for the hat last
    // spares parsing the stored list while the feat is still short.
    if (prefs.EndlessSuperModeUsed() >= thresholds.endlessSuperModeUsedThreshold && !IsHatUnlocked(HatId::ChargedCrown))
        unlock(HatNumber(HatId::ChargedCrown));
    if (prefs.EndlessTrickstersKilled() >= thresholds.endlessTrickstersKilledThreshold && !IsHatUnlocked(HatId::TrickstersHood))
        unlock(HatNumber(HatId::TrickstersHood));
    if (prefs.EndlessBadHits() >= thresholds.endlessBadHitsThreshold && !IsHatUnlocked(HatId::ThinkingCap))
        unlock(HatNumber(HatId::ThinkingCap));
    if (prefs.EndlessTeaReceived() >= thresholds.endlessTeaReceivedThreshold && !IsHatUnlocked(HatId::TeapotHat))
        unlock(HatNumber(HatId::TeapotHat));
    // This branch saves by itself, and that one save also covers the unlocks made above, hence the
    // else.
    if (prefs.GetCurrentStarCount() == prefs.GetMaximumStarCount() && !IsHatUnlocked(HatId::StarKeeperHorns)) {
        prefs.UnlockHat(HatNumber(HatId::StarKeeperHorns));
        prefs.SaveChanges();
    } else if (changed) {
        prefs.SaveChanges();
    }
}

void Hats::Load(const engine::Resources& resources) {
    hats.clear();
    for (auto& asset : resources.LoadAllData<WizardingHat>("Wizarding Hats")) Add(std::move(asset.value));
    if (hats.find(HatNumber(HatId::ApprenticeCap)) == hats.end()) {
        engine::Log::Error("Hats: the folder \"Wizarding Hats\" has no hat with Id 0; a plain stand-in is used.");
        WizardingHat plain;
        plain.Id = HatNumber(HatId::ApprenticeCap);
        plain.Name = "Plain Hat";
        Add(std::move(plain));
    }
}

void Hats::Add(WizardingHat hat) {
    int id = hat.Id;
    // emplace keeps the hat already there, so a second one with the same Id is ignored.
    hats.emplace(id, std::make_shared<const WizardingHat>(std::move(hat)));
}

void Hats::Awake() { Load(engine::Resources::Global()); }

} // namespace earshot
