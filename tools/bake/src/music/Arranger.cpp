/*
 * Turns a song recipe into one time-sorted list of note events. arrange() walks the sections in
 * playing order and hands each part to the method for melodies, drum hits or chord-based parts,
 * which repeat patterns through cycled(). Positions stay in bars until an event is made; there
 * swung() shifts them and the bar length turns them into seconds from the start of the song.
 */
#include "music/Arranger.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

#include "audio/Rng.h"
#include "music/Chord.h"
#include "music/Pattern.h"
#include "synth/Note.h"

namespace bake {

namespace {

// Steps of a pattern repeated to fill a section of `bars` bars.
std::vector<Pattern::Step> cycled(const std::string& text, int bars) {
    const auto steps = Pattern::parse(text);
    // At least 1, since with 0 the loop below would never reach `bars`.
    const int n = std::max(1, Pattern::barCount(text));
    std::vector<Pattern::Step> out;
    // A two-bar pattern over three bars runs twice: the second pass is shifted by 2, loses the
    // steps from bar 3 on and has its lengths cut at the section end.
    for (int rep = 0; rep * n < bars; ++rep)
        for (auto s : steps) {
            s.start += rep * n;
            if (s.start >= bars) continue;
            s.length = std::min(s.length, bars - s.start);
            out.push_back(s);
        }
    return out;
}

std::string stripMarks(const std::string& token) {
    std::string t = token;
    while (!t.empty() && (t.back() == '!' || t.back() == '?')) t.pop_back();
    return t;
}

}  // namespace

double Arranger::velocityOf(const std::string& token, double base) {
    if (token.empty()) return base;
    if (token.back() == '!' || token == "X") return 1.0;
    if (token.back() == '?' || token == "o") return base * 0.6;
    return base;
}

double Arranger::swung(const SongRecipe& song, double pos) {
    // Off-beat eighths are pushed late by the swing share.
    if (song.swing <= 0.0) return pos;
    // In 4/4 an eighth is 0.125 bar. With a swing of 0.2, position 0.375 is k = 3, which is odd,
    // and moves to 0.4. Position 0.25 (k = 2) and the sixteenth at 0.0625 (k = 0.5) stay put.
    const double eighth = 1.0 / (song.beatsPerBar * 2.0);
    const double k = pos / eighth;
    const double nearest = std::round(k);
    // The tolerance absorbs rounding error in positions that come from divisions and sums.
    if (std::fabs(k - nearest) < 1e-6 && (long long)nearest % 2 == 1) return pos + song.swing * eighth;
    return pos;
}

std::vector<Arranger::ChordSpan> Arranger::chordSpans(const Section& section) {
    std::vector<ChordSpan> spans;
    for (const auto& s : cycled(section.chords, section.bars)) spans.push_back({s.start, s.length, s.token});
    return spans;
}

void Arranger::notesPart(const SongRecipe& song, const Section& section, const Part& part, double at,
                         std::vector<NoteEvent>& out) {
    const double bar = song.barSeconds();
    for (const auto& step : cycled(part.pattern, section.bars)) {
        const double velocity = velocityOf(step.token, 0.8) * std::pow(10.0, part.gainDb / 20.0);
        std::stringstream chord(stripMarks(step.token));
        // '+' joins notes struck together: "C4+E4+G4!" gives three events with the same start,
        // length and velocity. The accent was read from the whole token, so it applies to all
        // three.
        for (std::string note; std::getline(chord, note, '+');) {
            int midi = 60;
            if (note != "x") {
                auto parsed = Note::parse(note);
                if (!parsed) throw std::runtime_error("section '" + section.name + "': '" + note + "' is not a note");
                midi = *parsed + part.transpose;
            }
            out.push_back({at + swung(song, step.start) * bar, step.length * bar * part.gate, midi, velocity,
                           part.instrument});
        }
    }
}

void Arranger::drumsPart(const SongRecipe& song, const Section& section, const Part& part, double at,
                         std::vector<NoteEvent>& out) {
    const double bar = song.barSeconds();
    for (const auto& [instrument, pattern] : part.hits)
        for (const auto& step : cycled(pattern, section.bars)) {
            // Only bare hits pass, so an accented "x!" is refused here; X and o carry the loudness
            // instead.
            if (step.token != "x" && step.token != "X" && step.token != "o")
                throw std::runtime_error("section '" + section.name + "': drum hits are x, X, o, - or . (got '" +
                                         step.token + "')");
            const double velocity = velocityOf(step.token, 0.8) * std::pow(10.0, part.gainDb / 20.0);
            // Hits last half a second at most, and the part's gate is not applied.
            out.push_back({at + swung(song, step.start) * bar, std::min(step.length * bar, 0.5), 60, velocity, instrument});
        }
}

void Arranger::chordPart(const SongRecipe& song, const Section& section, const Part& part, double at,
                         std::vector<NoteEvent>& out) {
    const double bar = song.barSeconds();
    const double velocity = 0.8 * std::pow(10.0, part.gainDb / 20.0);
    // The lowest MIDI note of the octave that chords are voiced in: octave 4 gives 60. A transpose
    // moves this floor and not the harmony, so with 62 a C major chord becomes 64, 67, 72.
    const int low = 12 * (part.octave + 1) + part.transpose;
    // The seed depends only on the section and instrument names, so a section that is played again
    // starts from the same seed.
    Rng rng(Rng::hashName(section.name + part.instrument));
    for (const auto& span : chordSpans(section)) {
        const Chord chord = Chord::parse(span.symbol);
        if (part.type == "pad") {
            std::vector<Pattern::Step> strikes;
            // Without a pattern the pad is struck once and held for the whole chord.
            if (part.pattern.empty()) strikes.push_back({"x", 0.0, span.length});
            else
                for (auto s : cycled(part.pattern, int(std::ceil(span.length)))) {
                    // The pattern restarts with each chord. A chord of half a bar gets one bar of
                    // pattern, of which the steps from 0.5 on are dropped.
                    if (s.start >= span.length) continue;
                    s.length = std::min(s.length, span.length - s.start);
                    strikes.push_back(s);
                }
            for (const auto& s : strikes)
                for (int n : chord.voiced(low))
                    out.push_back({at + swung(song, span.start + s.start) * bar, s.length * bar * part.gate, n,
                                   velocityOf(s.token, velocity), part.instrument});
        } else if (part.type == "arp") {
            // C major from 60 with a span of 2 gives 60, 64, 67, 72, 76, 79.
            std::vector<int> tones;
            for (int o = 0; o < part.span; ++o)
                for (int n : chord.voiced(low)) tones.push_back(n + 12 * o);
            // The rate is in notes per bar: half a bar at rate 8 gives 4 notes of 0.125 bar.
            const int count = int(std::round(span.length * part.rate));
            const double step = 1.0 / part.rate;
            const int n = int(tones.size());
            for (int i = 0; i < count; ++i) {
                int index = 0;
                if (!part.orderIndices.empty()) index = part.orderIndices[std::size_t(i) % part.orderIndices.size()] % n;
                else if (part.order == "down") index = n - 1 - i % n;
                else if (part.order == "updown") {
                    // Three tones have a period of 4 and run 0, 1, 2, 1, so neither end is
                    // doubled. The minimum of 1 avoids a modulo by zero with a single tone.
                    const int period = std::max(1, 2 * n - 2);
                    const int k = i % period;
                    index = k < n ? k : period - k;
                } else if (part.order == "random") index = int(rng.uniform() * n) % n;
                else index = i % n;
                out.push_back({at + swung(song, span.start + i * step) * bar, step * bar * part.gate, tones[std::size_t(index)],
                               velocity * (i % 2 == 0 ? 1.0 : 0.85), part.instrument});
            }
        } else {  // bass
            for (auto s : cycled(part.pattern, int(std::ceil(span.length)))) {
                if (s.start >= span.length) continue;
                s.length = std::min(s.length, span.length - s.start);
                const std::string degree = stripMarks(s.token);
                // Degrees 1, 8 and x follow the slash bass, while 3, 5 and 7 count from the root:
                // over C/E, "1" is E and "5" is G.
                int pc = chord.bass;
                if (degree == "3" && chord.intervals.size() > 1) pc = chord.root + chord.intervals[1];
                else if (degree == "5") pc = chord.root + (chord.intervals.size() > 2 ? chord.intervals[2] : 7);
                else if (degree == "7") pc = chord.root + (chord.intervals.size() > 3 ? chord.intervals[3] : 12);
                else if (degree != "1" && degree != "8" && degree != "x")
                    throw std::runtime_error("section '" + section.name + "': bass degrees are 1, 3, 5, 7 and 8 (got '" +
                                             degree + "')");
                // Lifts the pitch class into the twelve notes from `low` up. For G (7) and a low
                // of 40 this is (7 - 4 + 24) % 12 = 3, giving 43.
                int note = low + ((pc % 12) - (low % 12) + 24) % 12;
                if (degree == "8") note += 12;
                out.push_back({at + swung(song, span.start + s.start) * bar, s.length * bar * part.gate, note,
                               velocityOf(s.token, velocity), part.instrument});
            }
        }
    }
}

std::vector<NoteEvent> Arranger::arrange(const SongRecipe& song) {
    std::vector<NoteEvent> events;
    double at = 0.0;
    for (const auto& name : song.order) {
        const Section& section = song.sections.at(name);
        for (const Part& part : section.parts) {
            if (part.type == "notes") notesPart(song, section, part, at, events);
            else if (part.type == "drums") drumsPart(song, section, part, at, events);
            else chordPart(song, section, part, at, events);
        }
        // The next section starts after the nominal bars, even if notes ring on past them.
        at += section.bars * song.barSeconds();
    }
    // Parts were appended one after another though they overlap in time. std::sort is not stable,
    // so events with equal times may come in any order.
    std::sort(events.begin(), events.end(), [](const NoteEvent& a, const NoteEvent& b) { return a.time < b.time; });
    return events;
}

}  // namespace bake
