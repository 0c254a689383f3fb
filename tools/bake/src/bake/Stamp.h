#pragma once
#include <filesystem>
#include <string>

namespace bake {

// What an output was baked from: a hash of its recipe text and the baker's version. An output
// whose stamp matches is up to date and is not baked again.
class Stamp {
public:
    // Raise this whenever a change to the baker changes what it writes for the same recipe.
    static constexpr const char* kBakerVersion = "earshot-bake 5";

    static std::string of(const std::string& kind, const std::string& recipeText);
    static std::string read(const std::filesystem::path& stampFile);
    static void write(const std::filesystem::path& stampFile, const std::string& stamp);
};

}  // namespace bake
