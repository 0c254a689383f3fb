#pragma once
// Decides what is said now and what waits, over one speech backend.
//  - An element reading (focus moved) cuts off another element reading at once; it waits behind a
//    game announcement that was marked not interruptible.
//  - A game announcement cuts off element readings when it says so (interruptsElements), and cuts
//    off an earlier announcement only when that one is interruptible; otherwise it waits its turn.
//  - The screen reader's own words (switched on, switched off) cut off everything.
//  - An alert (SpeechPriority::Alert) cuts off everything else and waits for nothing; while it is
//    said, every other text waits, whatever its kind (a newer alert and the reader's own words aside).
// Waiting element readings are replaced by newer ones: only the latest focus is worth reading.
//  - When the voice hands over to another, the new voice says again at once what the old one had
//    not finished; when the old one was lost (not merely absent), a notice says so, next in line.
#include <deque>
#include <optional>
#include <string_view>

#include "engine/accessibility/Speech.h"

namespace engine {

class SpeechQueue {
public:
    // Said once by the new voice when the platform's voice stopped answering.
    static constexpr std::string_view kVoiceLostNotice = "Speech service not answering; the game's own voice speaks.";

    explicit SpeechQueue(SpeechBackend& backend) : backend_(backend) {}

    void Say(Utterance utterance);
    // Silences the voice and forgets everything waiting.
    void Stop();
    // Speaking now or something waiting.
    bool Busy() const { return backend_.IsSpeaking() || !waiting_.empty(); }
    // An alert is being said.
    bool SpeakingAlert() const;
    // Starts the next waiting utterance once the voice is free. Once per frame.
    void Pump();

private:
    bool MayCut(const Utterance& incoming) const;
    void Start(Utterance u);
    void TakeOver(const VoiceSwitch& change);

    SpeechBackend& backend_;
    std::optional<Utterance> current_;
    std::deque<Utterance> waiting_;
};

} // namespace engine
