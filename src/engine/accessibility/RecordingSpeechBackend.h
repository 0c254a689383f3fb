#pragma once
// The speech backend of tests: keeps every utterance with its flags and says nothing. By default an
// utterance is over as soon as it is spoken; HoldUtterances(true) keeps it "speaking" until
// FinishSpeaking() is called, for tests of queueing and interruption.
#include <string>
#include <vector>

#include "engine/accessibility/Speech.h"

namespace engine {

class RecordingSpeechBackend : public SpeechBackend {
public:
    std::string_view Name() const override { return "recording"; }
    void Speak(const Utterance& utterance) override;
    void Stop() override;
    bool IsSpeaking() const override { return speaking_; }
    void SetRate(int rate) override { rate_ = rate; }
    void SetLanguage(std::string_view language) override { language_ = std::string(language); }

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
};

} // namespace engine
