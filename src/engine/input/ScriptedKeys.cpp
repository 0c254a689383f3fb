/*
 * Turns a text script of timed key presses into a list sorted by time, then plays that list back
 * as key events against a clock. Parsing stops at the first bad entry and returns nothing, so a
 * script is used whole or not at all. Playback walks the list with an index that only moves
 * forward, and each press leaves an entry in the held list, from which a later poll makes the
 * release. The constructor does not sort, so playback relies on the order that parsing gives.
 */
#include "engine/input/ScriptedKeys.h"

#include <algorithm>
#include <cmath>

#include "engine/input/KeyNames.h"
#include "engine/math/FloatText.h"
#include "engine/time/FrameTime.h"

namespace engine {

namespace {
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

std::optional<double> Seconds(std::string_view text) {
    text = Trim(text);
    const auto value = FloatText::Parse(text);
    // A NaN would pass the test against 0, give the sort below no consistent order, and never come
    // due; an infinite time would never come due either.
    if (!value || !std::isfinite(*value) || *value < 0) return std::nullopt;
    return value;
}
} // namespace

std::optional<std::vector<ScriptedKey>> ScriptedKeys::Parse(std::string_view script, std::string* error) {
    auto fail = [&](std::string message) -> std::optional<std::vector<ScriptedKey>> {
        if (error) *error = std::move(message);
        return std::nullopt;
    };
    std::vector<ScriptedKey> out;
    size_t start = 0;
    while (start <= script.size()) {
        size_t comma = script.find(',', start);
        std::string_view entry = Trim(script.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        // After the last entry start becomes size() + 1, which ends the loop. A trailing comma
        // leaves start equal to size(), where substr still gives an empty view, and the empty
        // entry is skipped.
        start = comma == std::string_view::npos ? script.size() + 1 : comma + 1;
        if (entry.empty()) continue;
        const std::string shown(entry);
        size_t colon = entry.find(':');
        if (colon == std::string_view::npos) return fail("'" + shown + "' is not TIME:KEY (for example 2.5:Return)");
        auto at = Seconds(entry.substr(0, colon));
        if (!at) return fail("'" + shown + "': the time must be a number of seconds, 0 or more");
        std::string_view rest = entry.substr(colon + 1);
        double hold = 0;
        // The hold is cut off before the key name is looked up: "2:Space/0.5" gives time 2, hold
        // 0.5 and the name "Space".
        if (size_t slash = rest.find('/'); slash != std::string_view::npos) {
            auto d = Seconds(rest.substr(slash + 1));
            if (!d) return fail("'" + shown + "': the hold after '/' must be a number of seconds, 0 or more");
            hold = *d;
            rest = rest.substr(0, slash);
        }
        auto key = KeyNames::Parse(Trim(rest));
        if (!key) return fail("'" + shown + "': no key is named '" + std::string(Trim(rest)) + "'");
        out.push_back({*at, *key, hold});
    }
    // Presses keep their script order among equal times.
    std::stable_sort(out.begin(), out.end(), [](const ScriptedKey& a, const ScriptedKey& b) { return a.at < b.at; });
    return out;
}

ScriptedKeys::ScriptedKeys(const FrameTime& clock, std::vector<ScriptedKey> keys) : clock_(clock), keys_(std::move(keys)) {}

void ScriptedKeys::Poll(std::vector<PlatformEvent>& out) {
    const double now = clock_.RealTime();
    // Releases first: a key held to this moment lets go before the next one goes down.
    for (auto it = held_.begin(); it != held_.end();) {
        if (it->releaseAt <= now) {
            KeyEvent up = it->key;
            up.down = false;
            out.push_back(up);
            it = held_.erase(it);
        } else {
            ++it;
        }
    }
    // An if, not a loop: presses that fell due during a long frame come out one per poll. The hold
    // runs from the poll that gave the press, not from its script time, so a press set for 1.0
    // with hold 0.5 but given at 1.2 is released at 1.7 or later.
    if (next_ < keys_.size() && keys_[next_].at <= now) {
        const ScriptedKey& k = keys_[next_++];
        KeyEvent down = k.key;
        down.down = true;
        down.repeat = false;
        out.push_back(down);
        // A release due "now" still waits for the next poll, so down and up are separate frames.
        held_.push_back({k.key, k.hold > 0 ? now + k.hold : now});
    }
}

} // namespace engine
