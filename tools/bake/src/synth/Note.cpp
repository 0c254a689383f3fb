/*
 * Converts note names to MIDI numbers and those to Hz in equal temperament, so "A4" becomes 69 and
 * then 440.
 */
#include "synth/Note.h"

#include <cctype>
#include <cmath>

namespace bake {

std::optional<int> Note::parse(const std::string& text) {
    if (text.size() < 2) return std::nullopt;
    static const int semitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = char(std::toupper(static_cast<unsigned char>(text[0])));
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int value = semitone[letter - 'A'];
    std::size_t i = 1;
    // Accidentals add up, so "C##3" is two semitones above C3. A flat must be a lowercase b,
    // though the note letter may have either case.
    while (i < text.size() && (text[i] == '#' || text[i] == 'b')) {
        value += text[i] == '#' ? 1 : -1;
        ++i;
    }
    if (i >= text.size()) return std::nullopt;
    bool negative = false;
    if (text[i] == '-') {
        negative = true;
        ++i;
    }
    if (i >= text.size()) return std::nullopt;
    int octave = 0;
    for (; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
        octave = octave * 10 + (text[i] - '0');
    }
    if (negative) octave = -octave;
    // Octaves start at C, and C-1 is number 0: C4 gives (4 + 1) * 12 + 0 = 60.
    return (octave + 1) * 12 + value;
}

double Note::frequency(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

}  // namespace bake
