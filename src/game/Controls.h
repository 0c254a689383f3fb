#pragma once
// The player's controls beyond the touch screen, for the whole process: the keys they chose (read
// from the preferences at start and written back at every change, so they survive a restart), the
// game pads (a pad plugged in or pulled out is said; pulling one out during play pauses the run,
// so a lost pad never costs a life) and the pads' rumble (a short pulse on a good hit, a long one
// on a lost life, while the Rumble setting is on).
//
// It lives on the start-up object. The run is found through GameManager::Instance() each frame,
// so nothing has to be unhooked when a game scene goes.
#include <functional>
#include <set>
#include <string>
#include <tuple>

#include "engine/events/Event.h"
#include "engine/input/KeyAction.h"
#include "engine/json/JsonFields.h"
#include "engine/scene/Component.h"
#include "engine/scene/Weak.h"

namespace engine {
class InputRouter;
}

namespace earshot {

class GameManager;
class Preferences;

class Controls : public engine::ComponentOf<Controls> {
public:
    struct Pulse {
        float strength = 0.5f;   // 0 to 1
        float seconds = 0.15f;
        static constexpr auto JsonFields() {
            return std::tuple{engine::json::Field{"strength", &Pulse::strength}, engine::json::Field{"seconds", &Pulse::seconds}};
        }
    };
    // From the data asset "data/controls".
    struct Settings {
        std::string padConnected = "{0} connected";
        std::string padDisconnected = "{0} disconnected";
        std::string padDisconnectedInPlay = "{0} disconnected. The game is paused.";
        std::string unnamedPad = "Gamepad";   // for a pad that gives no name
        // Said at start-up for an action the stored keys leave without one, {0} = its name.
        std::string noKey = "{0} has no key. Choose one on the Keys page of the options.";
        Pulse goodHit{0.4f, 0.12f};
        Pulse lifeLost{1.0f, 0.6f};
        static constexpr auto JsonFields() {
            using engine::json::Field;
            using S = Settings;
            return std::tuple{Field{"padConnected", &S::padConnected}, Field{"padDisconnected", &S::padDisconnected},
                              Field{"padDisconnectedInPlay", &S::padDisconnectedInPlay},
                              Field{"unnamedPad", &S::unnamedPad}, Field{"noKey", &S::noKey},
                              Field{"goodHit", &S::goodHit},
                              Field{"lifeLost", &S::lifeLost}};
        }
    };

    // The name a player knows an action by ("Tap and hold"), for what is said about its key.
    using ActionNames = std::function<std::string(engine::KeyAction)>;

    Controls() = default;
    explicit Controls(Settings s, ActionNames names = {}) : settings(std::move(s)), actionNames(std::move(names)) {}

    // Writes every binding to the preferences (an action at its default key is cleared) and flushes.
    void StoreBindings();
    // Reads the preferences' bindings into the input routing; a stored key that is not a key's name,
    // is kept for the game or is stored for two actions is logged once (naming the key and the
    // action), and the action keeps its default key. An action left with no key at all (its default
    // is stored for another) is logged and said to the player, once per action and process.
    void LoadBindings();

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void HandlePadConnected(const std::string& name);
    void HandlePadDisconnected(const std::string& name);
    std::string PadName(const std::string& name) const;

    void SayNoKey(engine::KeyAction action);

    Settings settings;
    ActionNames actionNames;
    std::set<engine::KeyAction> toldNoKey;
    engine::InputRouter* input = nullptr;
    engine::ListenerHandle connectedListener, disconnectedListener, bindingsListener;
    bool loading = false;
    // The run whose hits and lives are watched, and what was counted last frame.
    engine::Weak<GameManager> watchedRun;
    int goodHits = 0, livesLost = 0;
};

} // namespace earshot
