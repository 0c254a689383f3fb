/*
 * Builds one Speaker from its JSON entry. Fields left out fall back to defaults, keys the code
 * does not look up are ignored, and the errors caught here are rethrown with the speaker's name in
 * front.
 */
#include "voice/Speaker.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace bake {

Speaker Speaker::fromJson(const std::string& name, const nlohmann::json& j) {
    try {
        Speaker s;
        s.name = name;
        const std::string engine = j.value("engine", std::string("espeak"));
        if (engine == "flite") {
            s.engine = SpeechEngine::Flite;
            // Set before the voice is read below, where it serves as the fallback; the struct's
            // own default, "en", is an espeak-ng voice.
            s.voice = "rms";
        } else if (engine != "espeak") {
            throw std::runtime_error("engine '" + engine + "' is neither espeak nor flite");
        }
        s.voice = j.value("voice", s.voice);
        s.stretch = j.value("stretch", s.stretch);
        s.rate = j.value("rate", s.rate);
        s.pitch = j.value("pitch", s.pitch);
        s.range = j.value("range", s.range);
        s.wordGap = j.value("wordGap", s.wordGap);
        s.tape = j.value("tape", s.tape);
        s.highpass = j.value("highpass", s.highpass);
        s.lowpass = j.value("lowpass", s.lowpass);
        s.ringFrequency = j.value("ringFrequency", s.ringFrequency);
        s.ringMix = j.value("ringMix", s.ringMix);
        s.drive = j.value("drive", s.drive);
        if (j.contains("reverb")) {
            const auto& r = j.at("reverb");
            // Unlike a sound recipe's, a speaker's reverb block has no effect until it names a mix
            // above 0.
            s.reverb.mix = r.value("mix", 0.0);
            s.reverb.size = r.value("size", 0.5);
            s.reverb.damp = r.value("damp", 0.5);
            s.reverb.width = r.value("width", 0.0);
        }
        // Checked whichever engine is chosen, though only flite is sent the stretch.
        if (s.stretch < 0.5 || s.stretch > 2.0)
            throw std::runtime_error("stretch must lie between 0.5 and 2");
        if (s.tape < 0.5 || s.tape > 2.0)
            throw std::runtime_error("tape must lie between 0.5 and 2");
        return s;
    } catch (const nlohmann::json::exception& e) {
        // JSON exceptions are not runtime_errors, so each family needs its own handler to gain the
        // name.
        throw std::runtime_error("speaker '" + name + "': " + e.what());
    } catch (const std::runtime_error& e) {
        throw std::runtime_error("speaker '" + name + "': " + e.what());
    }
}

}  // namespace bake
