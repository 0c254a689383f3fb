/*
 * Keeps one focused element and turns changes of focus into speech. Navigation, touch and reading
 * from the top all pick an element from the cached reading order and hand it to MoveFocus, which
 * stores it, queues its description and then tells the listeners. Input has to be called
 * regularly: it pumps the speech queue and, during a read from the top, moves on whenever the
 * queue falls idle. Pausing blocks navigation and descriptions, while switching the reader off
 * silences it but still lets the focus visit usable controls.
 */
#include "engine/accessibility/ScreenReader.h"

#include <algorithm>
#include <cassert>

#include "engine/accessibility/AccessibleElement.h"
#include "engine/accessibility/ReadingOrder.h"
#include "engine/log/Log.h"
#include "engine/text/Translator.h"
#include "engine/ui/TextFormat.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

namespace {
ScreenReader* g_current = nullptr;

// The set of controls Tab jumps between (see FocusGroup in UiCanvas.h).
const SceneObject* GroupOf(const AccessibleElement& e) {
    // The nearest ancestor that is a focus group, a vertical layout or a scroll view. With none of
    // these, the topmost ancestor stands in, so loose controls of one tree form a group together.
    const SceneObject* o = &e.Object();
    const SceneObject* root = o;
    for (const SceneObject* p = o->Parent(); p; p = p->Parent()) {
        if (p->GetComponent<FocusGroup>() || p->GetComponent<VerticalLayoutGroup>() || p->GetComponent<ScrollView>()) {
            return p;
        }
        root = p;
    }
    return root;
}

// Where Tab stops: a text is a stop of its own (a page's texts often sit beside its Back button,
// in no list), a control stops with its group.
const void* TabStopOf(const AccessibleElement& e) {
    // The pointer serves only as an identity to compare, which is why an element and a scene
    // object can both be returned.
    if (!e.Control()) return &e;
    return GroupOf(e);
}

// The menu group around an element, or nullptr.
const SceneObject* MenuOf(const AccessibleElement& e) {
    // Groups without the menu flag are passed over, so a control in a list nested inside a menu
    // still belongs to that menu.
    for (const SceneObject* p = e.Object().Parent(); p; p = p->Parent()) {
        if (auto* g = p->GetComponent<FocusGroup>(); g && g->menu) return p;
    }
    return nullptr;
}

// The list counted apart around an element, below its menu group, or nullptr.
const SceneObject* CountedApartOf(const AccessibleElement& e) {
    for (const SceneObject* p = e.Object().Parent(); p; p = p->Parent()) {
        auto* g = p->GetComponent<FocusGroup>();
        if (!g) continue;
        // The search ends at the menu, so a list that encloses the whole menu does not count.
        if (g->menu) return nullptr;
        if (g->countedApart) return p;
    }
    return nullptr;
}

// Bytes outside A to Z pass unchanged, so the pieces of a multi-byte UTF-8 character are left
// alone.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
} // namespace

// queue_ is built from *backend_, so backend_ must be declared before it in the class. previous_
// takes the reader that was current before the body replaces it.
ScreenReader::ScreenReader(std::unique_ptr<SpeechBackend> backend, bool enabled)
    : backend_(std::move(backend)), queue_(*backend_), enabled_(enabled), previous_(g_current) {
    assert(backend_ && "ScreenReader needs a speech backend (RecordingSpeechBackend in tests)");
    g_current = this;
    backend_->SetRate(rate_);
}

ScreenReader::~ScreenReader() {
    // Readers nest: each puts back the one that was current when it was created, so they have to
    // be destroyed newest first.
    if (g_current == this) g_current = previous_;
}

ScreenReader& ScreenReader::Get() {
    assert(g_current && "no screen reader: create engine::Platform at start (tests may create an engine::ScreenReader)");
    return *g_current;
}
ScreenReader* ScreenReader::Current() { return g_current; }

// ---------------------------------------------------------------- mode

void ScreenReader::SetEnabled(bool enabled) {
    // Setting the same mode again must not stop speech or call the listeners.
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (!enabled) {
        readAll_ = false;
        queue_.Stop();
    }
    OnAccessibilityModeChanged.Invoke(enabled);
}

void ScreenReader::ToggleEnabled() {
    bool on = !enabled_;
    SetEnabled(on);
    // Said even when switching off, so the player knows the key worked.
    queue_.Say({on ? "Screen reader on" : "Screen reader off", UtteranceKind::System, {}});
    // Back on, the player is told where they are: the focused control, after the switch's word (a
    // read from the top that a listener started reads it anyway). A page shown while the reader
    // was off placed no focus: its first usable control takes it.
    if (!on || readAll_ || paused_) return;
    AccessibleElement* focused = focus_.Get();
    if (!focused || !focused->IsActiveAndEnabled()) {
        const auto& order = ElementsInOrder();
        auto first = std::find_if(order.begin(), order.end(), [](AccessibleElement* e) {
            return e->Control() && e->IsInteractable();
        });
        focused = first != order.end() ? *first : nullptr;
    }
    if (focused) MoveFocus(focused, true, UtteranceKind::Element, true);
}

// ---------------------------------------------------------------- speech

void ScreenReader::Speak(std::string_view text, SpeakOptions options) {
    if (!enabled_ || text.empty()) return;
    // Without this, Input would go on to the next element as soon as the announcement is over.
    if (options.interruptsElements) readAll_ = false;
    queue_.Say({std::string(text), UtteranceKind::Announcement, options});
}

void ScreenReader::StopSpeaking() {
    readAll_ = false;
    queue_.Stop();
}

void ScreenReader::SetSpeechRate(int rate) {
    // The clamped value is what is stored, so rate_ stays between kMinRate and kMaxRate whatever
    // the caller passes.
    rate_ = std::clamp(rate, kMinRate, kMaxRate);
    backend_->SetRate(rate_);
}

void ScreenReader::SetSpeechVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    backend_->SetVolume(volume_);
}

void ScreenReader::SetSpeechLanguage(std::string language) {
    language_ = std::move(language);
    backend_->SetLanguage(language_);
}

// ---------------------------------------------------------------- reading

void ScreenReader::PauseReading() {
    // Noted before the flag changes, so that repeated calls tell the listeners once, and they
    // already see the new state.
    const bool changed = !paused_;
    paused_ = true;
    readAll_ = false;
    if (changed) OnReadingPausedChanged.Invoke(true);
}

// A read from the top that the pause ended is not taken up again; ReadFromTop has to start it
// anew.
void ScreenReader::ResumeReading() {
    const bool changed = paused_;
    paused_ = false;
    if (changed) OnReadingPausedChanged.Invoke(false);
}

void ScreenReader::ReadFromTop() {
    if (!enabled_) return;
    // orderDirty_ marks elements coming and going, not elements that moved, so the order is
    // computed afresh from where they are now.
    RecomputeReadingOrder();
    if (order_.empty()) return;
    readAll_ = true;
    MoveFocus(order_.front(), !(short_ && order_.front()->Control()), UtteranceKind::ReadAll);
}

void ScreenReader::Input(World&) {
    // Pumped even when no read is running, since other speech goes through the same queue.
    queue_.Pump();
    if (!readAll_ || queue_.Busy()) return;
    if (paused_ || !enabled_) {
        readAll_ = false;
        return;
    }
    const auto& order = ElementsInOrder();
    // The place is looked up from the focus instead of kept as an index, so the read goes on
    // correctly when elements before it come or go. If the focused element itself has left the
    // order, the read ends.
    auto it = std::find(order.begin(), order.end(), focus_.Get());
    if (it == order.end() || it + 1 == order.end()) {
        readAll_ = false;
        return;
    }
    // In short mode a control takes the focus without being spoken. With a text, a button and a
    // text, the button is passed in one call of Input, and the next call that finds the queue idle
    // reads the second text.
    MoveFocus(*(it + 1), !(short_ && (*(it + 1))->Control()), UtteranceKind::ReadAll);
}

// ---------------------------------------------------------------- focus

void ScreenReader::Register(AccessibleElement& element) {
    elements_.emplace_back(&element);
    orderDirty_ = true;
}

void ScreenReader::Unregister(AccessibleElement& element) {
    // Entries whose element has been freed are swept out on the same pass.
    std::erase_if(elements_, [&](const Weak<AccessibleElement>& w) { return !w || w.Get() == &element; });
    orderDirty_ = true;
}

void ScreenReader::RecomputeReadingOrder() {
    std::vector<AccessibleElement*> live;
    // Empty entries go first, so every pointer handed to Compute is live.
    std::erase_if(elements_, [](const Weak<AccessibleElement>& w) { return !w; });
    for (auto& w : elements_) live.push_back(w.Get());
    order_ = ReadingOrder::Compute(std::move(live));
    orderDirty_ = false;
}

const std::vector<AccessibleElement*>& ScreenReader::ElementsInOrder() {
    // Elements register and leave as they are enabled and disabled; a freed one leaves its Weak
    // empty, so the cached order is rebuilt whenever one of them has gone.
    bool stale = orderDirty_ || std::any_of(elements_.begin(), elements_.end(), [](auto& w) { return !w; });
    // order_ holds plain pointers and is overwritten by the next rebuild, so callers should use
    // the returned reference at once and not keep it.
    if (stale) RecomputeReadingOrder();
    return order_;
}

// Returns the 1-based place and the total, or {0, 0} when no place should be spoken. In a menu the
// count runs across all its nested groups, except that a list marked countedApart is counted by
// itself; outside a menu it covers the control's own group.
std::pair<int, int> ScreenReader::PlaceOf(const AccessibleElement& e) {
    if (!e.Control()) return {0, 0};
    const SceneObject* menu = MenuOf(e);
    const SceneObject* group = menu ? menu : GroupOf(e);
    const SceneObject* apart = menu ? CountedApartOf(e) : nullptr;
    int index = 0, count = 0;
    bool besideAList = false;
    for (auto* other : ElementsInOrder()) {
        if (!other->Control()) continue;
        if ((menu ? MenuOf(*other) : GroupOf(*other)) != group) continue;
        if (menu && CountedApartOf(*other) != apart) {
            besideAList = true;
            continue;
        }
        // Controls that cannot be used are counted too, so the numbers do not shift when one
        // becomes unavailable.
        ++count;
        if (other == &e) index = count;
    }
    // In a menu with a list of five counted apart and a single Back button, the entries say "1 of
    // 5" and so on, while Back says no place instead of "1 of 1".
    if (!apart && besideAList && count == 1) return {0, 0};
    return {index, count};
}

std::string ScreenReader::Word(std::string_view english) const {
    if (!translator_ || english.empty()) return std::string(english);
    // A slider's state is its value: "40 percent" is said through the words "{0} percent".
    constexpr std::string_view percent = " percent";
    // Strictly longer, so that something is left in front of the suffix to serve as the number.
    if (english.size() > percent.size() && english.substr(english.size() - percent.size()) == percent) {
        const std::string number(english.substr(0, english.size() - percent.size()));
        return FormatText(translator_->Text("{0} percent"), number);
    }
    return translator_->Text(english);
}

// Builds label, role, state, "unavailable" and place, joined by commas, then the hint as a
// sentence of its own. Empty parts are skipped together with their comma.
std::string ScreenReader::Describe(const AccessibleElement& e) {
    std::string out = e.SpokenLabel();
    auto add = [&](std::string_view part) {
        if (part.empty()) return;
        if (!out.empty()) out += ", ";
        out += part;
    };
    // A plain button needs no word: being in the list says it can be pressed.
    AccessibleRole role = e.Role();
    if (!short_ && role != AccessibleRole::Button) add(Word(RoleWord(role)));
    add(Word(e.StateText()));
    if (e.Control() && !e.IsInteractable()) add(Word("unavailable"));
    // Short mode leaves out the place and the hint as well as the role.
    if (short_) return out;
    if (auto [index, count] = PlaceOf(e); index > 0) {
        add(FormatText(Word("{0} of {1}"), FormatInteger(index), FormatInteger(count)));
    }
    if (e.Control() && !e.IsInteractable() && !e.UnavailableHint().empty()) {
        if (!out.empty()) out += ". ";
        out += e.UnavailableHint();
    }
    return out;
}

void ScreenReader::Announce(const AccessibleElement& e, UtteranceKind kind, bool afterSpeech) {
    if (!enabled_ || paused_) return;
    std::string text = Describe(e);
    if (text.empty()) return;
    queue_.Say({std::move(text), kind, {}, afterSpeech});
}

bool ScreenReader::MoveFocus(AccessibleElement* e, bool speak, UtteranceKind kind, bool afterSpeech) {
    // Stored before speaking and before the listeners run, so a listener that asks for the focus
    // gets the new one.
    focus_ = e;
    if (e && speak) Announce(*e, kind, afterSpeech);
    OnFocusChanged.Invoke(e);
    // Tells whether there was an element to focus, not whether it was spoken: the reader may be
    // off or paused.
    return e != nullptr;
}

void ScreenReader::SelectElement(SceneObject& object, bool forceRepeat, bool afterSpeech) {
    auto* e = object.GetComponentInChildren<AccessibleElement>();
    if (!e) {
        Log::Once(LogLevel::Warning, "The screen reader cannot focus '" + object.Name() +
                                         "': neither it nor its children carry an AccessibleElement.");
        return;
    }
    SelectElement(*e, forceRepeat, afterSpeech);
}

void ScreenReader::SelectElement(AccessibleElement& element, bool forceRepeat, bool afterSpeech) {
    // Selecting the focused element again neither repeats it nor ends a read from the top, unless
    // the caller forces it.
    if (focus_.Get() == &element && !forceRepeat) return;
    readAll_ = false;
    MoveFocus(&element, true, UtteranceKind::Element, afterSpeech);
}

// Listeners receive a null element. A running read from the top ends at the next idle Input,
// because null is not in the order.
void ScreenReader::ClearFocus() { MoveFocus(nullptr, false); }

// ---------------------------------------------------------------- navigation

bool ScreenReader::Navigable(const AccessibleElement& e) const {
    if (enabled_) return true;
    // Without speech a label is nothing to land on: keyboard focus visits usable controls only.
    return e.Control() && e.IsInteractable();
}

std::vector<AccessibleElement*> ScreenReader::NavigableInOrder() {
    std::vector<AccessibleElement*> out;
    for (auto* e : ElementsInOrder()) {
        if (Navigable(*e)) out.push_back(e);
    }
    return out;
}

// While the focus is inside a menu, stepping stays in that menu and skips its texts unless the
// group is marked reading. With no live focus, or one outside a menu, the whole page is in scope.
std::vector<AccessibleElement*> ScreenReader::NavigationScope() {
    auto list = NavigableInOrder();
    AccessibleElement* focused = focus_.Get();
    const SceneObject* menu = focused && focused->IsActiveAndEnabled() ? MenuOf(*focused) : nullptr;
    if (!menu) return list;
    // MenuOf returns only objects that carry a FocusGroup, so the component is there.
    const bool reading = menu->GetComponent<FocusGroup>()->reading;
    std::erase_if(list, [&](AccessibleElement* e) { return (!reading && !e->Control()) || MenuOf(*e) != menu; });
    return list;
}

bool ScreenReader::Step(int direction) {
    if (paused_) return false;
    readAll_ = false;
    auto list = NavigationScope();
    if (list.empty()) return false;
    auto it = std::find(list.begin(), list.end(), focus_.Get());
    size_t n = list.size();
    // Going back adds n - 1 because the index is unsigned. With four elements, forward from 3
    // gives (3 + 4 + 1) % 4 = 0, and back from 0 gives (0 + 4 + 3) % 4 = 3. Without a focus in the
    // list, forward starts at the first element and back at the last.
    size_t next;
    if (it == list.end()) next = direction > 0 ? 0 : n - 1;
    else next = (static_cast<size_t>(it - list.begin()) + n + (direction > 0 ? 1 : n - 1)) % n;  // wraps at both ends
    return MoveFocus(list[next], true);
}

bool ScreenReader::FocusNext() { return Step(+1); }
bool ScreenReader::FocusPrevious() { return Step(-1); }

bool ScreenReader::FocusFirst() {
    if (paused_) return false;
    readAll_ = false;
    auto list = NavigationScope();
    return !list.empty() && MoveFocus(list.front(), true);
}

bool ScreenReader::FocusLast() {
    if (paused_) return false;
    readAll_ = false;
    auto list = NavigationScope();
    return !list.empty() && MoveFocus(list.back(), true);
}

bool ScreenReader::FocusNextStartingWith(char letter) {
    if (paused_ || !letter) return false;
    readAll_ = false;
    auto list = NavigationScope();
    std::erase_if(list, [](AccessibleElement* e) { return !e->Control(); });
    if (list.empty()) return false;
    const char wanted = LowerAscii(letter);
    auto it = std::find(list.begin(), list.end(), focus_.Get());
    const size_t n = list.size();
    // Starting from the last index makes the first one tried index 0 when nothing in the list has
    // the focus.
    const size_t start = it == list.end() ? n - 1 : static_cast<size_t>(it - list.begin());
    // The search begins after the focus, so pressing a letter repeatedly cycles through its
    // matches: among Back, Options, Play and Pause, P on Play goes to Pause, and P again wraps
    // round to Play. At k == n it reaches the focused control itself, which is then read again if
    // it is the only match.
    for (size_t k = 1; k <= n; ++k) {
        AccessibleElement* e = list[(start + k) % n];
        const std::string label = e->SpokenLabel();
        if (!label.empty() && LowerAscii(label[0]) == wanted) return MoveFocus(e, true);
    }
    return false;
}

bool ScreenReader::FocusNextGroup() {
    if (paused_) return false;
    readAll_ = false;
    // The whole page, not NavigationScope: this is the way out of a menu that the single steps
    // stay inside.
    auto list = NavigableInOrder();
    if (list.empty()) return false;
    auto it = std::find(list.begin(), list.end(), focus_.Get());
    if (it == list.end()) return MoveFocus(list.front(), true);
    const void* group = TabStopOf(**it);
    size_t n = list.size(), start = static_cast<size_t>(it - list.begin());
    // Stops short of n, so the search does not come back to the focused element.
    for (size_t k = 1; k < n; ++k) {
        auto* e = list[(start + k) % n];
        if (TabStopOf(*e) != group) return MoveFocus(e, true);
    }
    return false;  // one group only
}

bool ScreenReader::FocusPreviousGroup() {
    if (paused_) return false;
    readAll_ = false;
    auto list = NavigableInOrder();
    if (list.empty()) return false;
    auto it = std::find(list.begin(), list.end(), focus_.Get());
    if (it == list.end()) return MoveFocus(list.back(), true);
    const void* group = TabStopOf(**it);
    size_t n = list.size(), start = static_cast<size_t>(it - list.begin());
    // Walk back to the nearest element of another group, then to the first element of that group.
    for (size_t k = 1; k < n; ++k) {
        // In the order A1, A2, B1, B2, C1 with the focus on C1, this finds B2 first, and the inner
        // loop then goes back to B1, since A2 before it has another stop. That loop also halts at
        // the focused element, so it cannot circle the list.
        size_t i = (start + n - k) % n;
        const void* g = TabStopOf(*list[i]);
        if (g == group) continue;
        while (TabStopOf(*list[(i + n - 1) % n]) == g && (i + n - 1) % n != start) i = (i + n - 1) % n;
        return MoveFocus(list[i], true);
    }
    return false;
}

// Works with the reader off as well: Announce then says nothing, but the control is still used.
bool ScreenReader::ActivateFocused() {
    if (paused_) return false;
    auto* e = focus_.Get();
    if (!e || !e->IsActiveAndEnabled()) return false;
    auto* control = e->Control();
    if (!control) return false;
    if (!control->IsInteractable()) {
        Announce(*e, UtteranceKind::Element);  // "..., unavailable": the player learns why nothing happened
        return false;
    }
    bool done = control->Activate();
    // The element may be gone (a button that closes its page); read the new state if it is not.
    if (done && focus_.Get() == e && e->IsActiveAndEnabled() && !e->StateText().empty()) Announce(*e, UtteranceKind::Element);
    return done;
}

bool ScreenReader::AdjustFocused(int direction) {
    if (paused_) return false;
    auto* e = focus_.Get();
    if (!e || !e->IsActiveAndEnabled() || !e->Control()) return false;
    if (!e->Control()->Adjust(direction)) {
        // A usable control that refuses the change stays silent; one that is unavailable is
        // described, so the player hears why.
        if (!e->IsInteractable()) Announce(*e, UtteranceKind::Element);
        return false;
    }
    if (focus_.Get() == e && e->IsActiveAndEnabled() && enabled_ && !paused_) {
        // Just the new state is said, without label or place, to keep repeated adjustments short.
        queue_.Say({e->StateText(), UtteranceKind::Element, {}});
    }
    return true;
}

bool ScreenReader::FocusAt(Vec2 p) {
    if (paused_) return false;
    // The smallest element under the point: a button inside a panel wins over the panel.
    AccessibleElement* best = nullptr;
    float bestArea = 0;
    for (auto* e : ElementsInOrder()) {
        Rect r = e->ScreenRect();
        if (!r.Contains(p)) continue;
        float area = r.w * r.h;
        // With equal areas the earlier element in reading order stays chosen.
        if (!best || area < bestArea) {
            best = e;
            bestArea = area;
        }
    }
    if (!best) return false;
    // Touching the focused element counts as a hit, but neither repeats it nor ends a read from
    // the top.
    if (best != focus_.Get()) {
        readAll_ = false;
        MoveFocus(best, true);
    }
    return true;
}

} // namespace engine
