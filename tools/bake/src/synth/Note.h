#pragma once
#include <optional>
#include <string>

namespace bake {

// Note names such as "A4", "C#3", "Bb2" (octave 4 holds middle C; A4 is 440 Hz).
class Note {
public:
    // MIDI note number, or nothing when the text is not a note name.
    static std::optional<int> parse(const std::string& text);
    static double frequency(int midi);
};

}  // namespace bake
