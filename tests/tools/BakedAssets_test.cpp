// The baked tree holds every asset that the content and the code ask for, and what it holds is
// usable: clips that open, at the game's rate, not silent, loops without a seam, tunes long
// enough.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "AssetTree.h"
#include "audio/SpectralProfile.h"
#include "bake/RecipeBook.h"
#include "check/RequiredAssets.h"
#include "io/AudioFile.h"
#include "io/PngFile.h"

using earshot::test::bakedTree;
using earshot::test::sourceDir;

namespace {

// A missing folder gives an empty list, not an error, so a caller that only loops over the result
// checks nothing; tests that need files assert that separately. Subfolders are not entered.
std::vector<std::filesystem::path> filesIn(const std::string& folder) {
    std::vector<std::filesystem::path> files;
    const auto dir = bakedTree() / folder;
    if (!std::filesystem::is_directory(dir)) return files;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.is_regular_file()) files.push_back(e.path());
    // Directory order is unspecified; sorting keeps the order of failures the same between runs.
    std::sort(files.begin(), files.end());
    return files;
}

// The step from the last sample back to the first, against the largest step anywhere else in
// the clip: a loop that was cut rather than wrapped jumps at its seam.
double seamRatio(const bake::AudioBuffer& clip) {
    // The worst channel decides. With a largest inner step of 0.02, a seam of 0.01 gives 0.5 and
    // passes the limit of 1.0, while a seam of 0.05 gives 2.5 and fails. The clip needs at least
    // one frame, as frames() - 1 is unsigned.
    double worst = 0.0;
    for (int c = 0; c < clip.channels(); ++c) {
        // A floor above zero keeps the division below defined for a channel that never changes.
        double largest = 1e-4;
        for (std::size_t i = 1; i < clip.frames(); ++i)
            largest = std::max(largest, double(std::fabs(clip.at(i, c) - clip.at(i - 1, c))));
        const double seam = std::fabs(clip.at(0, c) - clip.at(clip.frames() - 1, c));
        worst = std::max(worst, seam / largest);
    }
    return worst;
}

std::set<std::string> loopingSounds(const std::string& recipeFolder) {
    std::set<std::string> loops;
    const auto book = bake::RecipeBook::load(sourceDir() / "assets/recipes" / recipeFolder);
    // Read from the resolved entry; one without a loop flag counts as not looping.
    for (const auto& e : book.entries())
        if (e.resolved.value("loop", false)) loops.insert(e.name);
    return loops;
}

}  // namespace

TEST(BakedAssets, EveryNameTheContentAndTheCodeAskForIsInTheTree) {
    const auto required = bake::RequiredAssets::collect(sourceDir() / "assets", sourceDir() / "src");
    // Stops here when too few names were collected, since an almost empty list would have nothing
    // missing and pass.
    ASSERT_GT(required.size(), 200u) << "assets/required-assets.json looks empty";
    const auto missing = bake::RequiredAssets::missing(required, bakedTree());
    std::string list;
    for (const auto& m : missing) list += "  " + m.folder + "/" + m.name + "  (asked for by " + m.askedBy + ")\n";
    EXPECT_TRUE(missing.empty()) << missing.size() << " assets are missing from " << bakedTree() << ":\n" << list;
}

TEST(BakedAssets, ClipsOpenAtTheGameRateAreNotSilentAndCarryNoOffset) {
    for (const char* folder : {"Sfx", "Voice Lines", "Music", "Ambience"}) {
        const auto files = filesIn(folder);
        EXPECT_FALSE(files.empty()) << folder;
        for (const auto& file : files) {
            SCOPED_TRACE(file.string());
            const bake::AudioBuffer clip = bake::AudioFile::read(file);
            EXPECT_EQ(clip.sampleRate(), 48000);
            EXPECT_GT(clip.frames(), 0u);
            // The lower bound is about 26 dB below full scale, the upper one is full scale itself.
            EXPECT_GT(clip.peak(), 0.05f) << "nearly silent";
            EXPECT_LE(clip.peak(), 1.0f);
            EXPECT_LT(clip.largestMean(), 1e-4) << "an offset adds up in the mix";
        }
    }
}

TEST(BakedAssets, TunesLastAtLeast45SecondsAndEveryLoopIsSeamless) {
    for (const auto& file : filesIn("Music")) {
        SCOPED_TRACE(file.string());
        const bake::AudioBuffer clip = bake::AudioFile::read(file);
        EXPECT_GE(clip.seconds(), 45.0);
        // Every tune is held to the loop limit, whatever its recipe says; the effects and ambience
        // below are picked by their loop flag.
        EXPECT_LE(seamRatio(clip), 1.0);
    }
    const auto sfxLoops = loopingSounds("sfx");
    // Without a minimum, a recipe folder that yielded no loops would let the next loop pass unrun.
    ASSERT_GE(sfxLoops.size(), 12u + 5u);  // the enemy loops and the spell flights at least
    for (const auto& name : sfxLoops) {
        SCOPED_TRACE(name);
        // Recipe names carry no extension: effects are baked as .wav, ambience as .ogg.
        EXPECT_LE(seamRatio(bake::AudioFile::read(bakedTree() / "Sfx" / (name + ".wav"))), 1.0);
    }
    for (const auto& name : loopingSounds("ambience")) {
        SCOPED_TRACE(name);
        EXPECT_LE(seamRatio(bake::AudioFile::read(bakedTree() / "Ambience" / (name + ".ogg"))), 1.0);
    }
}

// Energy above 18 kHz is what an oscillator's fold-back or a full-band noise burst leaves: a fizz
// out of tune with the sound, and the harshest part of it on small speakers.
TEST(BakedAssets, NoClipKeepsMoreThanAHundredthOfItsEnergyAbove18kHz) {
    constexpr double kTopBandHz = 18000.0;
    constexpr double kMostShare = 0.01;
    std::string over;
    for (const char* folder : {"Sfx", "Voice Lines", "Music", "Ambience"}) {
        for (const auto& file : filesIn(folder)) {
            const double share = bake::SpectralProfile::shareAbove(bake::AudioFile::read(file), kTopBandHz);
            if (share >= kMostShare)
                over += "  " + std::string(folder) + "/" + file.filename().string() + ": " +
                        std::to_string(100.0 * share) + " %\n";
        }
    }
    EXPECT_TRUE(over.empty()) << "clips with 1 % or more of their energy above 18 kHz:\n" << over;
}

TEST(BakedAssets, PicturesAreSquareAndNotBlank) {
    const auto files = filesIn("Pictures");
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        int width = 0, height = 0;
        const auto rgba = bake::PngFile::read(file, width, height);
        EXPECT_EQ(width, height);
        EXPECT_GE(width, 64);
        std::size_t opaque = 0;
        // Pixels are four bytes with alpha last, so this starts at byte 3 and steps by 4, counting
        // those more than half opaque.
        for (std::size_t i = 3; i < rgba.size(); i += 4) opaque += rgba[i] > 128;
        // Size / 4 is the pixel count. A 64 by 64 picture has 16384 bytes, so 4096 pixels, and
        // needs more than 204 opaque ones.
        EXPECT_GT(opaque, rgba.size() / 4 / 20) << "less than a twentieth of the picture is drawn";
    }
}

TEST(BakedAssets, DataFoldersAreCopiedWithTheirNames) {
    for (const auto& e : std::filesystem::recursive_directory_iterator(sourceDir() / "assets")) {
        const auto rel = std::filesystem::relative(e.path(), sourceDir() / "assets");
        // The first part of the relative path is the top folder, so everything under recipes is
        // skipped. Only the presence of the other files is checked, not their content.
        if (!e.is_regular_file() || *rel.begin() == "recipes") continue;
        EXPECT_TRUE(std::filesystem::exists(bakedTree() / rel)) << rel << " was not copied into the tree";
    }
}
