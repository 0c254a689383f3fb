/*
 * Keeps one stream per kind for the whole program and hands it out by reference, so each draw
 * moves on the stream later callers get.
 */
#include "core/CosmeticRandom.h"

#include <cassert>

namespace earshot {

engine::RandomStream& CosmeticRandom::For(CosmeticDraw kind) {
    // Salts 1 and up: 0 is the main stream's.
    static engine::RandomStream sounds(1), commentary(2), motion(3), texts(4);
    switch (kind) {
    case CosmeticDraw::Sounds: return sounds;
    case CosmeticDraw::Commentary: return commentary;
    case CosmeticDraw::Motion: return motion;
    case CosmeticDraw::Texts: return texts;
    }
    assert(false && "CosmeticRandom: a new kind of cosmetic draw needs a stream here");
    // Reached only where assert is compiled out.
    return sounds;
}

} // namespace earshot
