#pragma once
// The speech backend of tests: keeps every utterance with its flags and says nothing. By default an
// utterance is over as soon as it is spoken; HoldUtterances(true) keeps it "speaking" until
// FinishSpeaking() is called, for tests of queueing and interruption. Paced (SetPace), an utterance
// lasts as long as saying it would at the rate set, by the clock given, so what waits and what cuts
// in is as a listener would hear it.
#include <functional>
#include <string>
#include <vector>

#include "engine/accessibility/Speech.h"

namespace engine {

class RecordingSpeechBackend : public SpeechBackend {
public:
    std::string_view Name() const override { return "recording"; }
    void Speak(const Utterance& utterance) override;
    void Stop() override;
    bool IsSpeaking() const override;
    void SetRate(int rate) override { rate_ = rate; }
    void SetLanguage(std::string_view language) override { language_ = std::string(language); }

    // Characters said per second at rate 50.
    static constexpr double kCharactersPerSecond = 15.0;
    // clock: seconds, rising (null: every utterance is over at once again).
    void SetPace(std::function<double()> clock) { clock_ = std::move(clock); }
    void HoldUtterances(bool hold) { hold_ = hold; }
    void FinishSpeaking() { speaking_ = false; }

    const std::vector<Utterance>& Utterances() const { return utterances_; }
    // The texts only, in order.
    std::vector<std::string> Texts() const;
    // The last text spoken, or "" when none.
    std::string LastText() const { return utterances_.empty() ? std::string() : utterances_.back().text; }
    void Clear() { utterances_.clear(); stops_ = 0; }
    int StopCount() const { return stops_; }
    int Rate() const { return rate_; }
    const std::string& Language() const { return language_; }

private:
    std::vector<Utterance> utterances_;
    bool hold_ = false;
    bool speaking_ = false;
    int stops_ = 0;
    int rate_ = 50;
    std::string language_;
    std::function<double()> clock_;
    double endsAt_ = 0;
};

} // namespace engine
