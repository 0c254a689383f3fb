#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "audio/Reverb.h"

namespace bake {

// Which synthesiser speaks a character's lines. Flite's voices are recorded speech, far easier
// to follow than espeak-ng's formant voices; espeak-ng stays for the small, odd voices of calls
// and giggles, whose colour matters more than every word.
enum class SpeechEngine { Espeak, Flite };

// How one character sounds: a synthesiser's voice and its settings, then a little processing.
// `tape` replays the speech slower (below 1: lower, bigger, a giant) or faster (above 1: smaller).
struct Speaker {
    std::string name;
    SpeechEngine engine = SpeechEngine::Espeak;
    std::string voice = "en";  // espeak-ng: a voice name ("en-us+f4"); flite: rms, slt, awb, kal16
    // espeak-ng only
    int rate = 170;      // words per minute
    int pitch = 50;      // 0..100
    int range = 50;      // 0..100, how much the pitch moves
    int wordGap = 0;     // in 10 ms units
    // flite only: how much longer each sound is held (1 as recorded, 1.2 a fifth slower), so a
    // tape speed that lifts or lowers the voice can keep its pace
    double stretch = 1.0;
    double tape = 1.0;
    double highpass = 70.0;
    double lowpass = 12000.0;
    double ringFrequency = 0.0;  // Hz; a low ring modulation gives a growl, 0 is off
    double ringMix = 0.0;
    double drive = 0.0;
    ReverbSettings reverb;

    // Throws std::runtime_error naming the speaker when a field has the wrong type.
    static Speaker fromJson(const std::string& name, const nlohmann::json& j);
};

}  // namespace bake
