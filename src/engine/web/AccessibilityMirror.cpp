/*
 * Carries accessibility state out to the page and the page's requests back in. AfterUpdate
 * serialises the reader's elements and sends the JSON only when it differs from the last text
 * sent; the exported functions queue requests that Input replays on the reader in arrival order.
 * Integer ids link the two directions: Snapshot assigns them, and Input acts on an id only while
 * its element is still in the reader's order.
 */
#include "engine/web/AccessibilityMirror.h"

#include <emscripten/emscripten.h>
#include <nlohmann/json.hpp>

#include "engine/accessibility/AccessibleElement.h"
#include "engine/accessibility/ScreenReader.h"

EM_JS(void, earshot_mirror_show, (const char* snapshot), { Module.earshotPage.mirror(UTF8ToString(snapshot)); });

// The page's requests (web/accessibility-mirror.js calls these by name).
extern "C" {
EMSCRIPTEN_KEEPALIVE void earshot_mirror_focus(int id) {
    if (auto* m = engine::AccessibilityMirror::Current()) m->Ask({engine::AccessibilityMirror::RequestKind::Focus, id, 0});
}
EMSCRIPTEN_KEEPALIVE void earshot_mirror_activate(int id) {
    if (auto* m = engine::AccessibilityMirror::Current()) m->Ask({engine::AccessibilityMirror::RequestKind::Activate, id, 0});
}
EMSCRIPTEN_KEEPALIVE void earshot_mirror_adjust(int id, int direction) {
    if (auto* m = engine::AccessibilityMirror::Current()) m->Ask({engine::AccessibilityMirror::RequestKind::Adjust, id, direction});
}
}

namespace engine {

AccessibilityMirror* AccessibilityMirror::current_ = nullptr;

namespace {
const char* RoleName(AccessibleRole role) {
    switch (role) {
    case AccessibleRole::Button: return "button";
    case AccessibleRole::Toggle: return "switch";
    case AccessibleRole::Slider: return "slider";
    case AccessibleRole::Image: return "image";
    case AccessibleRole::Text:
    case AccessibleRole::Container: return "text";
    }
    return "text";
}
} // namespace

AccessibilityMirror::AccessibilityMirror(ScreenReader& reader) : reader_(reader) { current_ = this; }

// A newer mirror may have taken over current_, so only the one still registered clears it.
AccessibilityMirror::~AccessibilityMirror() {
    if (current_ == this) current_ = nullptr;
}

// An element already in the map keeps its id, and nextId_ advances only for a new one. Ids start
// at 1, which leaves 0 free to mean no focus in the snapshot.
int AccessibilityMirror::IdOf(const AccessibleElement& element) {
    auto [it, added] = ids_.try_emplace(&element, nextId_);
    if (added) ++nextId_;
    return it->second;
}

// Walks the reader's elements instead of ids_, whose keys may outlive their elements until the
// next snapshot; the keys are only compared, not dereferenced.
AccessibleElement* AccessibilityMirror::ElementWithId(int id) {
    for (auto* e : reader_.ElementsInOrder()) {
        auto it = ids_.find(e);
        if (it != ids_.end() && it->second == id) return e;
    }
    return nullptr;
}

void AccessibilityMirror::Input(World&) {
    std::vector<Request> requests;
    // Emptying the queue first means a request added while these run waits for the next Input call
    // and cannot disturb the loop.
    requests.swap(requests_);
    for (const Request& r : requests) {
        AccessibleElement* e = ElementWithId(r.id);
        if (!e) continue;   // gone since the page drew it: the next snapshot drops it
        // Activate and Adjust work on the reader's focus, so the element has to be selected first;
        // a Focus request needs nothing more.
        if (reader_.FocusedElement() != e) reader_.SelectElement(*e);
        if (r.kind == RequestKind::Activate) reader_.ActivateFocused();
        if (r.kind == RequestKind::Adjust) reader_.AdjustFocused(r.direction);
    }
}

std::string AccessibilityMirror::Snapshot() {
    nlohmann::json items = nlohmann::json::array();
    std::unordered_map<const AccessibleElement*, int> live;
    for (auto* e : reader_.ElementsInOrder()) {
        const int id = IdOf(*e);
        live.emplace(e, id);
        const auto [index, count] = reader_.PlaceOf(*e);
        items.push_back({{"id", id},
                         {"label", e->SpokenLabel()},
                         {"role", RoleName(e->Role())},
                         {"state", e->StateText()},
                         {"usable", e->IsInteractable()},
                         {"index", index},
                         {"count", count}});
    }
    ids_.swap(live);   // forget the elements that are gone
    const AccessibleElement* focus = reader_.FocusedElement();
    auto it = focus ? ids_.find(focus) : ids_.end();
    nlohmann::json page = {{"items", std::move(items)},
                           {"focus", it != ids_.end() ? it->second : 0},
                           {"playing", reader_.IsReadingPaused()},
                           {"reader", reader_.IsEnabled()}};
    return page.dump();
}

void AccessibilityMirror::AfterUpdate(World&) {
    std::string now = Snapshot();
    // sent_ starts empty and a dumped JSON object never is, so the first call sends.
    if (now == sent_) return;
    sent_ = std::move(now);
    earshot_mirror_show(sent_.c_str());
}

} // namespace engine
