// The player must tell by ear which element is coming, which spell is in hand and how a spell
// went. These checks measure the baked clips:
//  - the four element loops are pairwise apart: octave-band profiles at least 6 dB apart
//    (root-mean-square over the bands) and spectral centroids at least half an octave apart;
//  - each tank and trickster loop stays nearest to its own element's loop;
//  - the five spell flights are pairwise at least 4 dB apart;
//  - good hits climb with the combo level, and good hit, bad hit and miss are 10 dB apart;
//  - loudness within each category is normalised: every clip within 0.5 dB of its category's
//    target, so any two clips of a category differ by at most 1 dB;
//  - the special kinds: every half second of a trickster loop keeps its element, and the loop
//    carries the trickster's mark; the friend's tea noises are far from every hostile loop; a
//    lane call comes from the lane it names; what a boss casts sounds like its element and each
//    boss's four casts differ; each tank kind's growl, attack and footfall differ.
//  - a side lane's marked loops throb at that lane's rate, well beyond the plain loop, and keep
//    their element.
// The figures are printed and recorded as test properties.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iostream>
#include <tuple>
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

// ---- the special kinds

namespace {

// A stretch of a clip: the player has about half a second to tell the element of what is coming.
bake::AudioBuffer slice(const bake::AudioBuffer& clip, std::size_t from, std::size_t frames) {
    bake::AudioBuffer out(clip.channels(), frames, clip.sampleRate());
    for (std::size_t f = 0; f < frames && from + f < clip.frames(); ++f)
        for (int c = 0; c < clip.channels(); ++c) out.at(f, c) = clip.at(from + f, c);
    return out;
}

bake::AudioBuffer clipOf(const std::string& sfx) { return bake::AudioFile::read(bakedTree() / "Sfx" / (sfx + ".wav")); }

// -1 all on the left, +1 all on the right.
double balanceOf(const bake::AudioBuffer& clip) {
    if (clip.channels() < 2) return 0.0;
    double l = 0, r = 0;
    for (std::size_t f = 0; f < clip.frames(); ++f) {
        l += double(clip.at(f, 0)) * clip.at(f, 0);
        r += double(clip.at(f, 1)) * clip.at(f, 1);
    }
    return (r - l) / std::max(r + l, 1e-30);
}

nlohmann::json enemyTemplates() {
    std::ifstream in(sourceDir() / "assets" / "templates" / "enemies.json");
    return nlohmann::json::parse(in).at("enemies");
}

}  // namespace

// Every half second of a trickster's loop, its mark included, is nearer to its own element's loop
// than to any other element's: a listener who catches any half second of it can answer it.
TEST(SoundLegibility, EveryHalfSecondOfATricksterLoopKeepsItsElement) {
    std::vector<SpectralProfile> loops;
    for (const auto& e : kElements) loops.push_back(profileOf(e + " Loop"));
    for (std::size_t own = 0; own < kElements.size(); ++own) {
        const std::string name = kElements[own] + " Trickster Loop";
        const bake::AudioBuffer clip = clipOf(name);
        const std::size_t half = std::size_t(clip.sampleRate() / 2);
        ASSERT_GE(clip.frames(), 2 * half) << name;
        double worstMargin = 1e9;
        // Windows a quarter second apart, so every giggle lands inside several of them.
        for (std::size_t from = 0; from + half <= clip.frames(); from += half / 2) {
            const SpectralProfile window = SpectralProfile::of(slice(clip, from, half));
            const double toOwn = SpectralProfile::distanceDb(window, loops[own]);
            for (std::size_t other = 0; other < kElements.size(); ++other) {
                if (other == own) continue;
                const double toOther = SpectralProfile::distanceDb(window, loops[other]);
                worstMargin = std::min(worstMargin, toOther - toOwn);
                EXPECT_LT(toOwn, toOther) << name << " at " << double(from) / clip.sampleRate() << " s sounds nearer to "
                                          << kElements[other] << " than to its own element";
            }
        }
        RecordProperty(name + " worst margin dB", std::to_string(worstMargin));
        std::cout << name << ": worst half-second margin to another element " << worstMargin << " dB\n";
    }
}

// The trickster's mark: the same tell in every trickster loop, heard on top of the element, so a
// trickster is not mistaken for a plain elemental of its element.
TEST(SoundLegibility, TricksterLoopsCarryAMarkThePlainLoopsLack) {
    for (const auto& e : kElements) {
        const double apart = SpectralProfile::distanceDb(profileOf(e + " Trickster Loop"), profileOf(e + " Loop"));
        std::cout << e << " Trickster Loop vs " << e << " Loop: " << apart << " dB\n";
        EXPECT_GE(apart, 1.0) << e << ": the trickster loop is not told from the plain one";
    }
}

// The friend must never be mistaken for something to strike: each tea noise is far from every
// hostile loop.
TEST(SoundLegibility, TheFriendsTeaNoisesAreUnlikeEveryHostileLoop) {
    std::vector<std::string> hostile = {"Principal Loop", "Dudivodi Loop"};
    for (const auto& e : kElements)
        for (const char* kind : {" Loop", " Tank Loop", " Trickster Loop"}) hostile.push_back(e + kind);
    for (int n = 1; n <= 4; ++n) {
        const std::string tea = "Tea Delivery 0" + std::to_string(n);
        const SpectralProfile p = profileOf(tea);
        double nearest = 1e9;
        std::string nearestName;
        for (const auto& h : hostile) {
            const double d = SpectralProfile::distanceDb(p, profileOf(h));
            if (d < nearest) nearest = d, nearestName = h;
            EXPECT_GE(d, 6.0) << tea << " sounds too much like " << h;
        }
        std::cout << tea << ": nearest hostile loop " << nearestName << " at " << nearest << " dB\n";
    }
}

// A trickster's call comes from the lane it names.
TEST(SoundLegibility, LaneCallsComeFromTheLaneTheyName) {
    for (const auto& [lane, lo, hi] : {std::tuple{"Left", -1.0, -0.6}, std::tuple{"Middle", -0.1, 0.1}, std::tuple{"Right", 0.6, 1.0}})
        for (const char* n : {" 01", " 02"}) {
            const std::string name = std::string("Lane Switch ") + lane + n;
            const double b = balanceOf(clipOf(name));
            std::cout << name << ": balance " << b << "\n";
            EXPECT_GE(b, lo) << name;
            EXPECT_LE(b, hi) << name;
        }
}

// What a boss casts walks down the lane like any elemental, so it must sound like its element; the
// cast itself ends in the element's own burst, so each boss's four casts differ.
TEST(SoundLegibility, BossSpellsAreToldByTheirElement) {
    std::vector<SpectralProfile> loops;
    for (const auto& e : kElements) loops.push_back(profileOf(e + " Loop"));
    const auto kinds = enemyTemplates();
    auto loopOf = [&](const std::string& kind) {
        for (const auto& k : kinds)
            if (k.at("name") == kind) return k.value("loop", std::string());
        return std::string();
    };
    int bosses = 0;
    for (const auto& k : kinds) {
        if (!k.contains("boss")) continue;
        ++bosses;
        const auto& boss = k.at("boss");
        std::vector<SpectralProfile> casts;
        for (std::size_t own = 0; own < kElements.size(); ++own) {
            std::string element = kElements[own];
            element[0] = char(std::tolower(element[0]));
            const std::string spellKind = boss.at(element + "Spell");
            const std::string loop = loopOf(spellKind);
            ASSERT_FALSE(loop.empty()) << spellKind << " carries no loop";
            const SpectralProfile p = profileOf(loop);
            for (std::size_t other = 0; other < kElements.size(); ++other) {
                if (other == own) continue;
                EXPECT_LT(SpectralProfile::distanceDb(p, loops[own]), SpectralProfile::distanceDb(p, loops[other]))
                    << spellKind << " sounds nearer to " << kElements[other];
            }
            for (const auto& cast : boss.at(element + "Cast")) casts.push_back(profileOf(cast.get<std::string>()));
        }
        double closest = 1e9;
        for (std::size_t i = 0; i < casts.size(); ++i)
            for (std::size_t j = i + 1; j < casts.size(); ++j) closest = std::min(closest, SpectralProfile::distanceDb(casts[i], casts[j]));
        std::cout << k.at("name").get<std::string>() << ": closest two casts " << closest << " dB apart\n";
        EXPECT_GE(closest, 2.0) << k.at("name") << ": two of its casts sound alike";
    }
    EXPECT_EQ(bosses, 2);
}

// The tanks' bodies carry their element too: the four growls, attacks and footfalls differ.
TEST(SoundLegibility, EachTankKindHasItsOwnGrowlAttackAndFootfall) {
    for (const char* what : {" Tank Growl", " Tank Attack", " Tank Footstep 01"}) {
        double closest = 1e9;
        for (std::size_t i = 0; i < kElements.size(); ++i)
            for (std::size_t j = i + 1; j < kElements.size(); ++j) {
                const double d = SpectralProfile::distanceDb(profileOf(kElements[i] + what), profileOf(kElements[j] + what));
                closest = std::min(closest, d);
                EXPECT_GE(d, 1.5) << kElements[i] << what << " vs " << kElements[j] << what;
            }
        std::cout << "E" << what << ": closest two kinds " << closest << " dB apart\n";
    }
}

namespace {

// How strongly a clip's loudness swings at `rate` times a second: the envelope's component at that
// rate over its mean (0 for a steady sound, 0.5 for a full raised-cosine throb).
double throbAt(const bake::AudioBuffer& clip, double rate) {
    const std::size_t block = std::size_t(clip.sampleRate() / 200);   // 5 ms of envelope
    double re = 0, im = 0, sum = 0;
    for (std::size_t from = 0; from + block <= clip.frames(); from += block) {
        double power = 0;
        for (std::size_t i = from; i < from + block; ++i)
            for (int c = 0; c < clip.channels(); ++c) power += double(clip.at(i, c)) * clip.at(i, c);
        const double level = std::sqrt(power / double(block));
        const double t = double(from + block / 2) / clip.sampleRate();
        re += level * std::cos(2 * M_PI * rate * t);
        im += level * std::sin(2 * M_PI * rate * t);
        sum += level;
    }
    return sum > 0 ? std::hypot(re, im) / sum : 0;
}

}  // namespace

// A side lane's mark: every sound on that lane throbs at the lane's own rate (slow on the left,
// quick on the right) well beyond what the plain loop's own swells give at that rate, and still
// sounds nearest its own element.
// In one ear or through one speaker this is all that tells the lanes apart.
TEST(SoundLegibility, LaneMarkedLoopsThrobAtTheirLanesRateAndKeepTheirElement) {
    std::ifstream in(sourceDir() / "assets" / "recipes" / "sfx" / "lane-marks.json");
    const auto marks = nlohmann::json::parse(in).at("sounds");
    std::vector<SpectralProfile> elements;
    for (const auto& e : kElements) elements.push_back(profileOf(e + " Loop"));
    for (const char* side : {"Left", "Right"}) {
        const double rate = marks.at(std::string("_") + side + " Lane").at("mark").at("pulseRate");
        for (std::size_t own = 0; own < kElements.size(); ++own)
            for (const char* kind : {" Loop", " Tank Loop", " Trickster Loop"}) {
                const std::string plain = kElements[own] + kind, marked = plain + " " + side + " Lane";
                SCOPED_TRACE(marked);
                const bake::AudioBuffer clip = clipOf(marked);
                // The baked loop holds a whole number of throbs.
                const double seconds = double(clip.frames()) / clip.sampleRate();
                const double heard = std::round(rate * seconds) / seconds;
                const double throb = throbAt(clip, heard), plainThrob = throbAt(clipOf(plain), heard);
                EXPECT_GE(throb, 0.12) << "the mark is too faint";
                EXPECT_GE(throb, plainThrob + 0.08) << "the plain loop throbs alike (" << plainThrob << ")";
                const SpectralProfile profile = SpectralProfile::of(clip);
                const double toOwn = SpectralProfile::distanceDb(profile, elements[own]);
                for (std::size_t e = 0; e < kElements.size(); ++e) {
                    if (e == own) continue;
                    EXPECT_LT(toOwn, SpectralProfile::distanceDb(profile, elements[e])) << "nearer " << kElements[e];
                }
            }
    }
}
