#pragma once
// What is said and how: the vocabulary shared by the screen reader and its speech backends.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Why a text is spoken; decides what may cut it off.
enum class UtteranceKind {
    Announcement,  // the game asked (ScreenReader::Speak)
    Element,       // the focused element is read (label, role, state)
    ReadAll,       // one element of a read-from-the-top pass
    System,        // the screen reader's own word (switched on or off)
};

// How urgent a text is. An alert (something happening in play) cuts off whatever is being said
// and is never cut off by ordinary text, which waits its turn behind it; only a newer alert and the
// screen reader's own words cut an alert.
enum class SpeechPriority { Normal, Alert };

struct SpeakOptions {
    // A later announcement or element reading may cut this text off.
    bool interruptible = true;
    // The platform's own voice (speech-dispatcher) may speak it; otherwise our own synthesizer does.
    bool allowVoiceOver = true;
    // Cuts off whatever element reading is going on, instead of waiting behind it.
    bool interruptsElements = true;
    SpeechPriority priority = SpeechPriority::Normal;
};

struct Utterance {
    std::string text;
    UtteranceKind kind = UtteranceKind::Announcement;
    SpeakOptions options;
    // Waits for whatever is being said instead of cutting it off (a page's first focus, read after
    // the page's title); a later reading still replaces it while it waits.
    bool afterCurrent = false;
};

const char* ToString(UtteranceKind kind);
const char* ToString(SpeechPriority priority);

// Where a voice stands with the service it speaks through.
enum class VoiceState {
    Starting,     // still connecting: what it is given waits until it can be said
    Ready,        // speaking
    Unavailable,  // there is no such service here (nothing to tell the player)
    Lost,         // it stopped answering (its daemon ended, or hung past the deadline)
};

// A voice that has handed over to another: what the speech queue should do about it.
struct VoiceSwitch {
    // Tell the player the voice changed (it was lost, not merely absent).
    bool announce = false;
    // What was being said had not been heard to its end: say it again with the new voice.
    bool cutOff = false;
};

// A voice. Backends are driven from the main thread only, and no call may wait on a service there;
// they may speak on their own threads.
class SpeechBackend {
public:
    virtual ~SpeechBackend() = default;
    // Names the backend in the log ("speech-dispatcher", "espeak-ng", "recording", "silent").
    virtual std::string_view Name() const = 0;
    // Starts speaking at once, cutting off whatever this backend was saying.
    virtual void Speak(const Utterance& utterance) = 0;
    virtual void Stop() = 0;
    virtual bool IsSpeaking() const = 0;
    // 1 (slowest) to 100 (fastest), 50 is a normal pace.
    virtual void SetRate(int rate) = 0;
    // A language name ("English") or code ("en", "en-gb").
    virtual void SetLanguage(std::string_view language) = 0;
    // 0 (silent) to 1 (full). Backends that speak through the game's mixer leave it to the mixer's
    // voice group and ignore it.
    virtual void SetVolume(float volume) { (void)volume; }
    // Called once per frame on the main thread.
    virtual void Pump() {}
    // Lost: nothing more will be heard from this voice, and whoever holds it should speak through
    // another. Unavailable: it never started.
    virtual VoiceState State() const { return VoiceState::Ready; }
    // Once, after this voice has handed over to another one (FallbackSpeechBackend).
    virtual std::optional<VoiceSwitch> TakeVoiceSwitch() { return std::nullopt; }
};

} // namespace engine
