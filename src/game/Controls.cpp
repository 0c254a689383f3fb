/*
 * Joins the input routing to the stored preferences, the screen reader and the current run. On
 * waking, the stored keys are loaded into the bindings; after that, listeners save each changed
 * binding and announce pads coming or going. The frame update works apart from them, comparing the
 * run's hits and lost lives with the frame before to decide on a pulse. Without the router pointer
 * taken on waking, loading and storing return at once.
 */
#include "game/Controls.h"

#include "content/Preferences.h"
#include "core/PerformanceAction.h"
#include "engine/accessibility/ScreenReader.h"
#include "engine/input/InputRouter.h"
#include "engine/input/KeyNames.h"
#include "engine/log/Log.h"
#include "engine/root/Platform.h"
#include "engine/ui/TextFormat.h"
#include "game/App.h"
#include "game/GameManager.h"
#include "player/Performance.h"
#include "player/Player.h"

namespace earshot {

namespace {
void Say(const std::string& text) {
    // Not cut off by the pause overlay's own reading, which waits behind it.
    engine::SpeakOptions options;
    options.interruptible = false;
    if (auto* reader = engine::ScreenReader::Current()) reader->Speak(text, options);
}
} // namespace

void Controls::Awake() {
    auto* platform = engine::Platform::Current();
    if (!platform) return;   // a world built without the platform (some tests): nothing to control
    input = &platform->Input();
    LoadBindings();
    bindingsListener = input->Bindings().OnChanged.Add([this] {
        if (!loading) StoreBindings();
    });
    connectedListener = input->OnPadConnected.Add([this](const std::string& name) { HandlePadConnected(name); });
    disconnectedListener = input->OnPadDisconnected.Add([this](const std::string& name) { HandlePadDisconnected(name); });
    ReceiveUpdates(true);
}

void Controls::OnDestroy() {
    // Without a router nothing was registered, and once the platform is gone the pointer taken
    // from it must not be used.
    if (!input || engine::Platform::Current() == nullptr) return;
    input->Bindings().OnChanged.Remove(bindingsListener);
    input->OnPadConnected.Remove(connectedListener);
    input->OnPadDisconnected.Remove(disconnectedListener);
}

void Controls::LoadBindings() {
    if (!input || !App::HasPreferences()) return;
    const Preferences& prefs = App::Preferences();
    engine::KeyBindings& bindings = input->Bindings();
    // Keeps the listener from saving while the set is half filled; a later call would otherwise
    // write the emptied bindings over the keys still to be read.
    loading = true;
    // The stored keys first, on an empty set (so keys the player swapped come back swapped), then
    // the defaults of the actions left without one.
    bindings.Clear();
    for (engine::KeyAction action : engine::kKeyActions) {
        const std::string stored = prefs.KeyBinding(engine::KeyActionName(action));
        if (stored.empty()) continue;
        const std::string where = "settings: the key '" + stored + "' stored for " + std::string(engine::KeyActionName(action));
        auto key = engine::KeyNames::Parse(stored);
        if (!key) {
            engine::Log::Once(engine::LogLevel::Warning, where + " is no key's name; the action keeps its default key.");
            // Skipping leaves the action without a key, which the second loop takes as the sign to
            // give it its default.
            continue;
        }
        if (bindings.Bind(action, engine::KeyId::Of(*key)).outcome != engine::KeyBindings::Outcome::Bound) {
            engine::Log::Once(engine::LogLevel::Warning, where + " is kept for the game or stored twice; the action keeps its default key.");
        }
    }
    for (engine::KeyAction action : engine::kKeyActions) {
        if (!(bindings.KeyFor(action) == engine::KeyId{})) continue;
        const engine::KeyId key = engine::KeyBindings::DefaultKey(action);
        // This fails when the default already belongs to another action: if A is stored with B's
        // default key and B has nothing stored, the first loop binds A, so B ends with no key.
        if (bindings.Bind(action, key).outcome != engine::KeyBindings::Outcome::Bound) {
            engine::Log::Once(engine::LogLevel::Warning, "settings: the default key " + key.Name() + " of " +
                                                             std::string(engine::KeyActionName(action)) +
                                                             " is stored for another action; the action has no key until one is chosen.");
            SayNoKey(action);
        }
    }
    loading = false;
}

void Controls::SayNoKey(engine::KeyAction action) {
    // The insertion reports false for an action already in the set, so a repeated load stays
    // silent; an action counts as told even when no screen reader spoke.
    if (!toldNoKey.insert(action).second) return;
    const std::string name = actionNames ? actionNames(action) : std::string(engine::KeyActionName(action));
    Say(engine::FormatText(settings.noKey, name));
}

void Controls::StoreBindings() {
    if (!input || !App::HasPreferences()) return;
    Preferences& prefs = App::Preferences();
    const engine::KeyBindings& bindings = input->Bindings();
    for (engine::KeyAction action : engine::kKeyActions) {
        const auto name = engine::KeyActionName(action);
        const engine::KeyId key = bindings.KeyFor(action);
        // A default leaves no stored entry, so on the next load the action gets its key from the
        // second loop instead of the first.
        if (key == engine::KeyBindings::DefaultKey(action)) prefs.ClearKeyBinding(name);
        else prefs.SetKeyBinding(name, key.Name());
    }
    prefs.SaveChanges();
}

std::string Controls::PadName(const std::string& name) const { return name.empty() ? settings.unnamedPad : name; }

void Controls::HandlePadConnected(const std::string& name) { Say(engine::FormatText(settings.padConnected, PadName(name))); }

void Controls::HandlePadDisconnected(const std::string& name) {
    GameManager* run = GameManager::Instance();
    if (run && run->InGameplay()) {
        // Spoken before the pause, so that it is ahead of what the overlay reads.
        Say(engine::FormatText(settings.padDisconnectedInPlay, PadName(name)));
        run->PauseGame();
        return;
    }
    Say(engine::FormatText(settings.padDisconnected, PadName(name)));
}

void Controls::Update() {
    GameManager* run = GameManager::Instance();
    if (!run || !run->HasPlayer()) {
        watchedRun = nullptr;
        return;
    }
    const int good = run->Performance().Count(PerformanceAction::GoodHit);
    const int lost = run->Player().LivesLost();
    if (watchedRun.Get() != run) {
        // A new run: counting starts from what it has now.
        watchedRun = run;
        goodHits = good;
        livesLost = lost;
        return;
    }
    const bool rumble = input && App::HasPreferences() && App::Preferences().Rumble();
    // A lost life outweighs a good hit in the same frame.
    if (lost > livesLost) {
        if (rumble) input->Rumble(settings.lifeLost.strength, settings.lifeLost.seconds);
    } else if (good > goodHits) {
        if (rumble) input->Rumble(settings.goodHit.strength, settings.goodHit.seconds);
    }
    // Taken over even with rumble off, so switching it on later sets off no pulse for old hits. A
    // rise from 3 to 5 good hits in one frame gives a single pulse.
    goodHits = good;
    livesLost = lost;
}

} // namespace earshot
