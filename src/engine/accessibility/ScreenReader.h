#pragma once
// The screen reader: the game is made to be played without sight, so it is on by default.
//
// Reach it with ScreenReader::Get() (the one made by engine::Platform at start; tests may make their
// own with a RecordingSpeechBackend, and the newest live one is current).
//
// While enabled, the focused UI element is spoken: its label, then its kind where it is not a plain
// button ("switch, on", "slider, 40 percent", "unavailable"), then for a control its place among the
// controls of its group ("Music, switch, on, 3 of 8"). The keys (Up, Down, Home, End, Tab, Enter,
// Space, Left, Right, a letter) or one-finger swipes and a double tap move the focus and use the
// focused control; inside a menu group (FocusGroup in UiCanvas.h) they stay among its controls. While reading is paused (during play) the
// navigation keys and gestures go to the game instead, and nothing is read on its own; Speak still
// works. While disabled, Speak says nothing and keyboard focus visits only usable controls, silently.
//
// The focus is kept as a weak reference to the element, so a destroyed element simply leaves no
// focus. The reading order (ReadingOrder.h) is recomputed when elements come and go, and on request
// when they move.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/accessibility/NumberFormatter.h"
#include "engine/accessibility/Speech.h"
#include "engine/accessibility/SpeechQueue.h"
#include "engine/events/Event.h"
#include "engine/math/Vec2.h"
#include "engine/scene/System.h"
#include "engine/scene/Weak.h"

namespace engine {

class Translator;

class AccessibleElement;
class SceneObject;

class ScreenReader : public System {
public:
    static constexpr int kMinRate = 1, kMaxRate = 100, kDefaultRate = 50;

    explicit ScreenReader(std::unique_ptr<SpeechBackend> backend, bool enabled = true);
    ~ScreenReader() override;
    ScreenReader(const ScreenReader&) = delete;
    ScreenReader& operator=(const ScreenReader&) = delete;

    static ScreenReader& Get();
    static ScreenReader* Current();

    // ---- on or off (F2, --screen-reader on|off)
    bool IsEnabled() const { return enabled_; }
    // Raises OnAccessibilityModeChanged when the mode changes.
    void SetEnabled(bool enabled);
    // F2: switches and says so ("Screen reader on" / "Screen reader off"); switched on, it then
    // reads the focused control, so the player knows where they are.
    void ToggleEnabled();
    Event<bool> OnAccessibilityModeChanged;

    // ---- speech
    void Speak(std::string_view text, SpeakOptions options = {});
    void StopSpeaking();
    bool IsSpeaking() const { return queue_.Busy(); }
    // An alert (SpeechPriority::Alert) is being said: whoever would silence the voice lets it end.
    bool SpeakingAlert() const { return queue_.SpeakingAlert(); }
    // Short descriptions: a control is said by its label and state only (no kind, no place), and a
    // reading from the top says the texts of the screen, not its controls; the control the focus
    // lands on afterwards is said.
    void SetShortDescriptions(bool on) { short_ = on; }
    bool ShortDescriptions() const { return short_; }
    int SpeechRate() const { return rate_; }
    // Clamped to 1..100.
    void SetSpeechRate(int rate);
    // 0 to 1; the platform's voice takes it, our own synthesizer is scaled by the mixer instead.
    float SpeechVolume() const { return volume_; }
    void SetSpeechVolume(float volume);
    const std::string& SpeechLanguage() const { return language_; }
    void SetSpeechLanguage(std::string language);
    // An integer as the user's locale writes it, for numbers that are spoken.
    std::string FormatInteger(long long value) const { return numbers_.Format(value); }
    void SetNumberFormatter(NumberFormatter formatter) { numbers_ = std::move(formatter); }
    // The words the reader adds to a control ("switch", "on", "3 of 8") in the player's language;
    // null for English. Owned by the caller, which outlives its use here.
    void SetTranslator(const Translator* translator) { translator_ = translator; }

    // ---- reading
    void PauseReading();
    void ResumeReading();
    bool IsReadingPaused() const { return paused_; }
    // Raised when reading is paused (true) or resumed (false); calls that change nothing are quiet.
    Event<bool> OnReadingPausedChanged;
    // Reads every element from the top, one after another, moving the focus along. Does nothing
    // while disabled. Navigation, Stop and pausing end it.
    void ReadFromTop();
    bool IsReadingAll() const { return readAll_; }

    // ---- focus
    // Moves the focus to the element on the object (or the first one beneath it) and reads it;
    // an element that already has the focus is read again only with forceRepeat. afterSpeech: the
    // reading waits for what is being said (a page's title) instead of cutting it off.
    void SelectElement(SceneObject& object, bool forceRepeat = false, bool afterSpeech = false);
    void SelectElement(AccessibleElement& element, bool forceRepeat = false, bool afterSpeech = false);
    AccessibleElement* FocusedElement() const { return focus_.Get(); }
    // Moves the focus without a word: for putting it back where a page wants it after a read-all.
    void PlaceFocusQuietly(AccessibleElement& element) { MoveFocus(&element, false); }
    void ClearFocus();
    void RecomputeReadingOrder();
    // The live elements in reading order.
    const std::vector<AccessibleElement*>& ElementsInOrder();
    // What is said for an element: "Play, 1 of 8", "Endless, unavailable, 2 of 3",
    // "Volume, slider, 40 percent, 1 of 5"; a text is its label alone. An unavailable control
    // with a hint ends with it: "Endless, unavailable, 2 of 3. Win The Village Gate to open it."
    std::string Describe(const AccessibleElement& element);
    // The element's place among the controls of its group (1-based) and their number; {0, 0} for
    // an element without a control.
    std::pair<int, int> PlaceOf(const AccessibleElement& element);
    // Raised after every focus change, with the new element (nullptr when cleared).
    Event<AccessibleElement*> OnFocusChanged;

    // ---- navigation (keys and gestures; nothing happens while reading is paused)
    bool FocusNext();
    bool FocusPrevious();
    bool FocusFirst();
    bool FocusLast();
    bool FocusNextGroup();
    bool FocusPreviousGroup();
    // The next control (after the focus, wrapping) whose spoken label starts with the letter, in
    // any case; inside a menu group only its controls. False when none does.
    bool FocusNextStartingWith(char letter);
    // Uses the focused control; an unavailable one is announced again ("..., unavailable") and not used.
    bool ActivateFocused();
    bool AdjustFocused(int direction);
    // Explore by touch: focuses the element under the point (screen pixels, y down).
    bool FocusAt(Vec2 screenPoint);

    // ---- the pause gesture (Escape or P; a two-finger double tap)
    Event<> OnPauseGesture;
    void RaisePauseGesture() { OnPauseGesture.Invoke(); }

    // ---- elements register themselves while live
    void Register(AccessibleElement& element);
    void Unregister(AccessibleElement& element);

    // Frame step 3: the next waiting utterance, the next element of a read-all.
    void Input(World& world) override;
    SpeechBackend& Backend() { return *backend_; }

private:
    bool Navigable(const AccessibleElement& e) const;
    bool MoveFocus(AccessibleElement* e, bool speak, UtteranceKind kind = UtteranceKind::Element, bool afterSpeech = false);
    bool Step(int direction);
    void Announce(const AccessibleElement& e, UtteranceKind kind, bool afterSpeech = false);
    std::vector<AccessibleElement*> NavigableInOrder();
    // What the arrow keys walk: the focused menu group's controls, or every navigable element.
    std::vector<AccessibleElement*> NavigationScope();

    std::unique_ptr<SpeechBackend> backend_;
    SpeechQueue queue_;
    bool enabled_;
    bool paused_ = false;
    bool readAll_ = false;
    bool short_ = false;
    int rate_ = kDefaultRate;
    float volume_ = 1.0f;
    std::string language_;
    NumberFormatter numbers_;
    const Translator* translator_ = nullptr;
    std::string Word(std::string_view english) const;
    std::vector<Weak<AccessibleElement>> elements_;
    std::vector<AccessibleElement*> order_;
    bool orderDirty_ = true;
    Weak<AccessibleElement> focus_;
    ScreenReader* previous_ = nullptr;
};

} // namespace engine
