#pragma once
#include <filesystem>
#include <functional>
#include <string>

namespace bake {

// One output of the baked tree and how to make it.
struct BakeJob {
    std::string folder;             // "Sfx", "Voice Lines", "Music", "Ambience", "Pictures"
    std::string name;               // the asset name: the file name without extension
    std::filesystem::path source;   // the recipe file, for messages
    std::filesystem::path output;
    std::filesystem::path stampFile;
    std::string stamp;
    double cost = 1.0;              // rough work, so that the longest jobs start first
    std::function<void(const std::filesystem::path& output)> bake;
};

}  // namespace bake
