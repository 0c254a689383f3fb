/*
 * Reads a chord symbol such as "F#m7/C#" into a root, a bass and semitone intervals, and lays
 * these out as MIDI notes. parse() keeps root and bass as pitch classes from 0 to 11; voiced()
 * picks the octave from its lower bound.
 */
#include "music/Chord.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <stdexcept>

namespace bake {

namespace {

// Leaves `i` at the first character after the letter and its sharps or flats, which is where the
// quality begins.
int pitchClass(const std::string& text, std::size_t& i) {
    static const int semitone[] = {9, 11, 0, 2, 4, 5, 7};
    if (i >= text.size()) throw std::runtime_error("chord '" + text + "' has no root");
    const char letter = char(std::toupper(static_cast<unsigned char>(text[i])));
    if (letter < 'A' || letter > 'G') throw std::runtime_error("chord '" + text + "' must start with A to G");
    int pc = semitone[letter - 'A'];
    ++i;
    while (i < text.size() && (text[i] == '#' || text[i] == 'b')) {
        pc += text[i] == '#' ? 1 : -1;
        ++i;
    }
    // Cb is 0 - 1 = -1 and must become 11; % keeps the minus sign, hence the added 12.
    return ((pc % 12) + 12) % 12;
}

}  // namespace

Chord Chord::parse(const std::string& symbol) {
    static const std::map<std::string, std::vector<int>> qualities = {
        {"", {0, 4, 7}},          {"m", {0, 3, 7}},           {"5", {0, 7}},
        {"7", {0, 4, 7, 10}},     {"maj7", {0, 4, 7, 11}},    {"m7", {0, 3, 7, 10}},
        {"dim", {0, 3, 6}},       {"dim7", {0, 3, 6, 9}},     {"m7b5", {0, 3, 6, 10}},
        {"aug", {0, 4, 8}},       {"sus2", {0, 2, 7}},        {"sus4", {0, 5, 7}},
        {"7sus4", {0, 5, 7, 10}}, {"add9", {0, 4, 7, 14}},    {"madd9", {0, 3, 7, 14}},
        {"6", {0, 4, 7, 9}},      {"m6", {0, 3, 7, 9}},       {"9", {0, 4, 7, 10, 14}},
        {"m9", {0, 3, 7, 10, 14}}, {"maj9", {0, 4, 7, 11, 14}}, {"mmaj7", {0, 3, 7, 11}}};
    Chord c;
    std::size_t i = 0;
    c.root = pitchClass(symbol, i);
    const std::size_t slash = symbol.find('/', i);
    // "C/E" leaves an empty quality here, which is the major triad.
    const std::string quality = symbol.substr(i, slash == std::string::npos ? std::string::npos : slash - i);
    auto q = qualities.find(quality);
    if (q == qualities.end()) throw std::runtime_error("unknown chord quality in '" + symbol + "'");
    c.intervals = q->second;
    c.bass = c.root;
    if (slash != std::string::npos) {
        std::size_t j = slash + 1;
        c.bass = pitchClass(symbol, j);
    }
    return c;
}

std::vector<int> Chord::voiced(int low) const {
    std::vector<int> notes;
    for (int interval : intervals) {
        // Each tone is folded by octaves into low to low + 11, so Cadd9 from 60 gives 60, 62, 64,
        // 67 with the ninth inside the chord.
        int n = root + interval;
        while (n < low) n += 12;
        while (n >= low + 12) n -= 12;
        notes.push_back(n);
    }
    // Sorting also puts equal notes side by side, which std::unique needs to drop them.
    std::sort(notes.begin(), notes.end());
    notes.erase(std::unique(notes.begin(), notes.end()), notes.end());
    return notes;
}

}  // namespace bake
