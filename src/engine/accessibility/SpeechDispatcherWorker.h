#pragma once
// The one thread that talks to speech-dispatcher (libspeechd). A daemon may accept the connection
// and then never answer (one that could not open its sound output does exactly that), and every
// libspeechd call waits for its answer without a timeout; so none of them runs on the main thread.
// The main thread posts requests and reads the state; a call the daemon has not answered within
// kAnswerDeadline makes the state Lost, and the thread is left behind, still waiting.
//
// Requests are squeezed as they wait: a new text or a cancel replaces the texts and cancels not yet
// sent (only the newest text is worth saying), and a new rate or volume replaces the waiting one.
#include <chrono>
#include <memory>
#include <string>

#include "engine/accessibility/Speech.h"

namespace engine {

class SpeechDispatcherWorker {
public:
    // How long the daemon may take over one call before it counts as hung.
    static constexpr std::chrono::milliseconds kAnswerDeadline{1000};
    // How long closing may take when the game ends; then the thread is left to the process's exit.
    static constexpr std::chrono::milliseconds kCloseDeadline{250};

    // Starts the thread, which connects at once.
    SpeechDispatcherWorker();
    ~SpeechDispatcherWorker();
    SpeechDispatcherWorker(const SpeechDispatcherWorker&) = delete;
    SpeechDispatcherWorker& operator=(const SpeechDispatcherWorker&) = delete;

    // Cuts off what is said and says the text.
    void Say(std::string text);
    void Cancel();
    // The daemon's own scales, -100 to 100.
    void SetRate(int rate);
    void SetVolume(int volume);
    // The language of the texts to come (a code: "en", "es"), so the service picks a voice for it.
    void SetLanguage(std::string language);

    VoiceState State() const;
    // A text is waiting to be sent, the daemon refused the last one, or it has not yet reported
    // the last one's end.
    bool Speaking() const;

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
};

} // namespace engine
