// The player must tell by ear which element is coming, which spell is in hand and how a spell
// went. These checks measure the baked clips:
//  - the four element loops are pairwise apart: octave-band profiles at least 6 dB apart
//    (root-mean-square over the bands) and spectral centroids at least half an octave apart;
//  - each tank and trickster loop stays nearest to its own element's loop;
//  - the five spell flights are pairwise at least 4 dB apart;
//  - good hits climb with the combo level, and good hit, bad hit and miss are 10 dB apart;
//  - loudness within each category is normalised: every clip within 0.5 dB of its category's
//    target, so any two clips of a category differ by at most 1 dB.
#include <gtest/gtest.h>

#include <array>
#include <tuple>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AssetTree.h"
#include "audio/Loudness.h"
#include "audio/SpectralProfile.h"
#include "bake/CategoryTable.h"
#include "bake/RecipeBook.h"
#include "io/AudioFile.h"

using bake::SpectralProfile;
using earshot::test::bakedTree;
using earshot::test::sourceDir;

namespace {

const std::array<std::string, 4> kElements = {"Fire", "Water", "Lightning", "Earth"};

SpectralProfile profileOf(const std::string& sfx) {
    return SpectralProfile::of(bake::AudioFile::read(bakedTree() / "Sfx" / (sfx + ".wav")));
}

double octavesApart(const SpectralProfile& a, const SpectralProfile& b) {
    return std::fabs(std::log2(a.centroidHz / b.centroidHz));
}

}  // namespace

TEST(SoundLegibility, ElementLoopsArePairwiseDistinct) {
    std::vector<SpectralProfile> loops;
    for (const auto& e : kElements) loops.push_back(profileOf(e + " Loop"));
    for (std::size_t i = 0; i < loops.size(); ++i)
        for (std::size_t j = i + 1; j < loops.size(); ++j) {
            SCOPED_TRACE(kElements[i] + " Loop vs " + kElements[j] + " Loop");
            EXPECT_GE(SpectralProfile::distanceDb(loops[i], loops[j]), 6.0);
            EXPECT_GE(octavesApart(loops[i], loops[j]), 0.5)
                << "centroids " << loops[i].centroidHz << " Hz and " << loops[j].centroidHz << " Hz";
        }
}

TEST(SoundLegibility, TanksAndTrickstersKeepTheirElement) {
    std::vector<SpectralProfile> loops;
    for (const auto& e : kElements) loops.push_back(profileOf(e + " Loop"));
    for (const char* kind : {"Tank", "Trickster"})
        for (std::size_t own = 0; own < kElements.size(); ++own) {
            const std::string name = kElements[own] + " " + kind + " Loop";
            const SpectralProfile variant = profileOf(name);
            const double toOwn = SpectralProfile::distanceDb(variant, loops[own]);
            for (std::size_t other = 0; other < kElements.size(); ++other) {
                if (other == own) continue;
                EXPECT_LT(toOwn, SpectralProfile::distanceDb(variant, loops[other]))
                    << name << " sounds nearer to the " << kElements[other] << " Loop than to its own element";
            }
        }
}

TEST(SoundLegibility, SpellFlightsArePairwiseDistinct) {
    const std::array<std::string, 5> spells = {"Earth", "Fire", "Lightning", "Water", "Super"};
    std::vector<SpectralProfile> flights;
    for (const auto& s : spells) flights.push_back(profileOf(s + " Spell Flight"));
    for (std::size_t i = 0; i < flights.size(); ++i)
        for (std::size_t j = i + 1; j < flights.size(); ++j)
            EXPECT_GE(SpectralProfile::distanceDb(flights[i], flights[j]), 4.0) << spells[i] << " vs " << spells[j];
}

TEST(SoundLegibility, GoodHitsRiseWithTheComboAndDifferFromBadHitsAndMisses) {
    double previous = 0.0;
    for (int level = 1; level <= 5; ++level) {
        const std::string name = "Good Hit 0" + std::to_string(level);
        const double centroid = profileOf(name).centroidHz;
        EXPECT_GT(centroid, previous * 1.05) << name << " is not brighter than the level below";
        previous = centroid;
    }
    const SpectralProfile good = profileOf("Good Hit 01"), bad = profileOf("Bad Hit"), miss = profileOf("Missed Hit");
    EXPECT_GE(SpectralProfile::distanceDb(good, bad), 10.0);
    EXPECT_GE(SpectralProfile::distanceDb(good, miss), 10.0);
    EXPECT_GE(SpectralProfile::distanceDb(bad, miss), 10.0);
}

TEST(SoundLegibility, LoudnessWithinEachCategoryIsNormalised) {
    const auto recipes = sourceDir() / "assets" / "recipes";
    const auto categories = bake::CategoryTable::load(recipes / "categories.json");
    struct Clip {
        std::filesystem::path file;
        std::string category;
    };
    std::vector<Clip> clips;
    for (const auto& [folder, baked, ext] : {std::tuple{"sfx", "Sfx", ".wav"}, std::tuple{"ambience", "Ambience", ".ogg"}}) {
        const auto book = bake::RecipeBook::load(recipes / folder);
        for (const auto& e : book.entries())
            clips.push_back({bakedTree() / baked / (e.name + ext), e.resolved.at("category").get<std::string>()});
    }
    const auto music = bake::RecipeBook::load(recipes / "music");
    for (const auto& e : music.entries())
        clips.push_back({bakedTree() / "Music" / (e.name + ".ogg"), e.resolved.value("category", std::string("music"))});
    std::ifstream manifestFile(sourceDir() / "assets" / "voice-lines.json");
    const auto manifest = nlohmann::json::parse(manifestFile);
    for (const auto& [name, line] : manifest.at("lines").items())
        clips.push_back({bakedTree() / "Voice Lines" / (name + ".wav"), "voice"});
    ASSERT_GT(clips.size(), 150u);

    for (const auto& clip : clips) {
        const double target = categories.targetLufs(clip.category);
        const double measured = bake::Loudness::integrated(bake::AudioFile::read(clip.file));
        EXPECT_NEAR(measured, target, 0.5) << clip.file.filename() << " in category '" << clip.category << "'";
    }
}
