#pragma once
// The page's copy of what the screen reader knows, for the phone's own screen reader: every live
// accessible element, in reading order, becomes a real control of the page (a button, a switch, a
// slider, or text) with its label, state and place, and the page's focus follows the game's. What
// the phone's screen reader does there comes back: focusing a control focuses its element, a
// double tap uses it, a swipe up or down moves a slider. Those requests are kept and carried out at
// the next frame's input step, on the game's own time. The page also hears whether the game is in
// play (reading paused), where its canvas takes the keys and alerts are said over anything else.
//
// Web build only. The page's script (web/accessibility-mirror.js) draws the controls; they are
// sent only when something in them changed.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/System.h"

namespace engine {

class AccessibleElement;
class ScreenReader;

class AccessibilityMirror : public System {
public:
    enum class RequestKind { Focus, Activate, Adjust };
    struct Request {
        RequestKind kind;
        int id;
        int direction;
    };

    explicit AccessibilityMirror(ScreenReader& reader);
    ~AccessibilityMirror() override;
    AccessibilityMirror(const AccessibilityMirror&) = delete;
    AccessibilityMirror& operator=(const AccessibilityMirror&) = delete;

    // The mirror the page's requests go to (the newest live one), or null.
    static AccessibilityMirror* Current() { return current_; }
    void Ask(Request request) { requests_.push_back(request); }

    void Input(World& world) override;
    void AfterUpdate(World& world) override;

    // The page's description of the elements now, as JSON (what is sent when it changes).
    std::string Snapshot();

private:
    int IdOf(const AccessibleElement& element);
    AccessibleElement* ElementWithId(int id);

    ScreenReader& reader_;
    std::unordered_map<const AccessibleElement*, int> ids_;
    int nextId_ = 1;
    std::vector<Request> requests_;
    std::string sent_;
    static AccessibilityMirror* current_;
};

} // namespace engine
