/*
 * Reads one recipe's JSON into a SoundRecipe in two stages. Inside the try block the fields are
 * copied, with defaults for most of those left out, and each layer is handed to
 * LayerSpec::fromJson. After it the values are checked, some of them in combination, because
 * SoundRenderer builds on them. JSON errors leave as std::runtime_error, like the failed checks.
 */
#include "synth/SoundRecipe.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "audio/Rng.h"

namespace bake {

SoundRecipe SoundRecipe::fromJson(const std::string& name, const nlohmann::json& j) {
    SoundRecipe r;
    r.name = name;
    try {
        r.category = j.at("category").get<std::string>();
        r.duration = j.value("duration", 0.0);
        r.loop = j.value("loop", false);
        r.channels = j.value("channels", 1);
        r.loopFade = j.value("loopFade", r.loopFade);
        r.tape = j.value("tape", 1.0);
        if (j.contains("mark")) {
            const auto& m = j.at("mark");
            r.markTape = m.value("tape", 1.0);
            r.pulseRate = m.value("pulseRate", 0.0);
            r.pulseDepth = m.value("pulseDepth", 0.0);
        }
        // "seedName": draw the random parts as the named recipe does (a lane's marked copy of a
        // loop is that very loop, marked).
        r.seed = j.value("seed", std::uint64_t(0)) ^ Rng::hashName(j.value("seedName", name));
        if (j.contains("reverb")) {
            const auto& v = j.at("reverb");
            // Writing a reverb block is enough to switch the room on: an empty one gets a mix of
            // 0.2.
            r.reverb.mix = v.value("mix", 0.2);
            r.reverb.size = v.value("size", 0.6);
            r.reverb.damp = v.value("damp", 0.4);
            r.reverb.width = v.value("width", 1.0);
            r.reverb.predelay = v.value("predelay", 0.0);
        }
        int index = 0;
        for (const auto& layer : j.at("layers")) {
            try {
                r.layers.push_back(LayerSpec::fromJson(layer));
            } catch (const std::exception& e) {
                // JSON exceptions do not derive from std::runtime_error, so rethrowing as one
                // passes by the outer handler and keeps the layer number, counted from 0.
                throw std::runtime_error("layer " + std::to_string(index) + ": " + e.what());
            }
            ++index;
        }
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(e.what());
    }
    if (r.channels != 1 && r.channels != 2) throw std::runtime_error("channels must be 1 or 2");
    if (r.loop && r.duration <= 0.0) throw std::runtime_error("a loop needs a duration");
    if (r.tape < 0.25 || r.tape > 4.0) throw std::runtime_error("tape must lie between 0.25 and 4");
    // The renderer multiplies both speeds into one resampling step, so their product is bounded
    // too: 0.5 with a mark of 0.4 gives 0.2 and is refused.
    if (r.tape * r.markTape < 0.25 || r.tape * r.markTape > 4.0)
        throw std::runtime_error("tape and the mark's tape together must lie between 0.25 and 4");
    if (r.pulseRate < 0.0 || r.pulseDepth < 0.0 || r.pulseDepth > 1.0)
        throw std::runtime_error("a mark's pulseRate must not be negative and its pulseDepth must lie between 0 and 1");
    // An empty array satisfies the lookup of "layers", so it is caught here.
    if (r.layers.empty()) throw std::runtime_error("a sound needs at least one layer");
    return r;
}

}  // namespace bake
