/*
 * Hashes a kind and its recipe text into a stamp of 32 hex digits, and keeps that stamp as the
 * first line of a small file.
 */
#include "bake/Stamp.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace bake {

namespace {
std::uint64_t fnv1a(const std::string& text, std::uint64_t basis) {
    std::uint64_t h = basis;
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    return h;
}
}  // namespace

std::string Stamp::of(const std::string& kind, const std::string& recipeText) {
    // The newlines keep the fields apart, so kind "ab" with text "c" hashes differently from kind
    // "a" with text "bc".
    const std::string all = std::string(kBakerVersion) + '\n' + kind + '\n' + recipeText;
    char text[40];
    std::snprintf(text, sizeof text, "%016llx%016llx",
                  static_cast<unsigned long long>(fnv1a(all, 1469598103934665603ull)),
                  static_cast<unsigned long long>(fnv1a(all, 0x84222325cbf29ce4ull)));
    return text;
}

// A file that can't be opened gives an empty string, which never equals a stamp from of().
std::string Stamp::read(const std::filesystem::path& stampFile) {
    std::ifstream in(stampFile);
    std::string s;
    std::getline(in, s);
    return s;
}

void Stamp::write(const std::filesystem::path& stampFile, const std::string& stamp) {
    std::filesystem::create_directories(stampFile.parent_path());
    std::ofstream(stampFile) << stamp << '\n';
}

}  // namespace bake
