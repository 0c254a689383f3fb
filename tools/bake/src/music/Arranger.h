/*
 * Declares a stateless set of static functions in which arrange() drives the part methods; these
 * append to its list and take `at`, the section's start in seconds.
 */
#pragma once
#include <vector>

#include "music/NoteEvent.h"
#include "music/SongRecipe.h"

namespace bake {

// Turns a tune's sections and parts into a list of notes.
class Arranger {
public:
    // Events come back sorted by time. Throws std::runtime_error for a token that is not a valid
    // note, drum hit or bass degree.
    static std::vector<NoteEvent> arrange(const SongRecipe& song);

private:
    struct ChordSpan {
        double start;   // bars from the section start
        double length;  // bars
        std::string symbol;
    };
    static std::vector<ChordSpan> chordSpans(const Section& section);
    static void notesPart(const SongRecipe& song, const Section& section, const Part& part, double at,
                          std::vector<NoteEvent>& out);
    static void drumsPart(const SongRecipe& song, const Section& section, const Part& part, double at,
                          std::vector<NoteEvent>& out);
    static void chordPart(const SongRecipe& song, const Section& section, const Part& part, double at,
                          std::vector<NoteEvent>& out);
    // `base` is the velocity of an unmarked token.
    static double velocityOf(const std::string& token, double base);
    static double swung(const SongRecipe& song, double barPosition);
};

}  // namespace bake
