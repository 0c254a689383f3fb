// A listener who has never heard the game follows what the commentator and the teacher say. The
// listener is a speech recogniser with a fixed model (Debian's pocketsphinx with its en-us model),
// so the check gives the same figure on every machine; it is harder on synthetic speech than a
// person, so the bar is set for it: at most 35 % of the words of a fixed set of lines missed,
// swapped or invented, for each of the two speakers whose words carry the game's instructions.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <future>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AssetTree.h"
#include "SpeechRecogniser.h"
#include "WordErrorRate.h"
#include "io/AudioFile.h"

using earshot::test::bakedTree;
using earshot::test::sourceDir;

namespace {

constexpr double kMostWordErrors = 0.35;

struct Speaker {
    std::string name;
    std::vector<std::string> lines;
};

// The lines every run may say (the commentator's) and the lessons of the first two tutorials (the
// teacher's): the words a player must follow to play at all. Fixed, so a line added to the game
// never moves the figure.
const std::vector<Speaker> kListened = {
    {"Commentator",
     {"Endless Start", "Endless Start Long", "Endless Principal Spawn", "Endless Dudivodi Spawn", "Praise 01",
      "Praise 02", "Praise 03", "Praise 04", "Praise 05", "Praise 06", "Praise 07", "Praise 08", "Praise 09",
      "Praise 10", "Scold 01", "Scold 02", "Scold 03", "Scold 04", "Scold 05", "Scold 06", "Boss Vulnerable 01",
      "Boss Vulnerable 02", "Boss Vulnerable 03"}},
    {"Zadavozir",
     {"Tutorial 1 Intro", "Tutorial 1 Two Swipes", "Tutorial 1 Fire Middle", "Tutorial 1 Reminder Middle",
      "Tutorial 1 Retry Middle", "Tutorial 1 Earth Left", "Tutorial 1 Reminder Left", "Tutorial 1 Retry Left",
      "Tutorial 1 Fire Right", "Tutorial 1 Reminder Right", "Tutorial 1 Retry Right", "Tutorial 1 On Your Own",
      "Tutorial 1 Outro", "Tutorial 2 Intro", "Tutorial 2 Spell Order", "Tutorial 2 Cool Down", "Tutorial 2 Misses",
      "Tutorial 2 Practice"}},
};

nlohmann::json voiceLines() {
    std::ifstream in(sourceDir() / "assets" / "voice-lines.json");
    return nlohmann::json::parse(in).at("lines");
}

bake::AudioBuffer lineClip(const std::string& name) {
    return bake::AudioFile::read(bakedTree() / "Voice Lines" / (name + ".wav"));
}

// Every line of one speaker, heard by a listener of its own (one per thread).
bake::WordErrorRate listenTo(const Speaker& speaker, const nlohmann::json& lines, std::string& transcript) {
    bake::SpeechRecogniser listener(bake::SpeechRecogniser::defaultModelDir());
    bake::WordErrorRate total;
    for (const auto& name : speaker.lines) {
        const std::string text = lines.at(name).at("text").get<std::string>();
        const std::string heard = listener.transcribe(lineClip(name));
        const auto wer = bake::WordErrorRate::between(text, heard);
        transcript += "  " + name + " (" + std::to_string(wer.errors) + "/" + std::to_string(wer.words) + "): " +
                      heard + "\n";
        total += wer;
    }
    return total;
}

}  // namespace

TEST(VoiceLegibility, TheCommentatorAndTheTeacherAreFollowedWordForWord) {
    const auto lines = voiceLines();
    for (const auto& speaker : kListened)
        for (const auto& name : speaker.lines) {
            ASSERT_TRUE(lines.contains(name)) << name << " is no longer in assets/voice-lines.json";
            ASSERT_EQ(lines.at(name).at("speaker").get<std::string>(), speaker.name) << name;
        }
    std::vector<std::string> transcripts(kListened.size());
    std::vector<std::future<bake::WordErrorRate>> heard;
    for (std::size_t s = 0; s < kListened.size(); ++s)
        heard.push_back(std::async(std::launch::async, listenTo, std::cref(kListened[s]), std::cref(lines),
                                   std::ref(transcripts[s])));
    for (std::size_t s = 0; s < kListened.size(); ++s) {
        const auto wer = heard[s].get();
        std::cout << kListened[s].name << ": word error rate " << 100.0 * wer.rate() << " % (" << wer.errors << " of "
                  << wer.words << " words)\n";
        RecordProperty(kListened[s].name + " word error rate", std::to_string(wer.rate()));
        EXPECT_LE(wer.rate(), kMostWordErrors) << kListened[s].name << " is not followed; what was heard:\n"
                                               << transcripts[s];
    }
}

// The listener is no pushover: the same lines played backwards, with the same voice, spectrum and
// loudness but no words, are almost all missed. A listener that passed these would pass anything.
TEST(VoiceLegibility, SpeechWithoutWordsIsNotFollowed) {
    const auto lines = voiceLines();
    bake::SpeechRecogniser listener(bake::SpeechRecogniser::defaultModelDir());
    bake::WordErrorRate total;
    for (const char* name : {"Endless Start Long", "Tutorial 1 Fire Middle", "Tutorial 2 Misses"}) {
        bake::AudioBuffer clip = lineClip(name);
        std::reverse(clip.samples().begin(), clip.samples().end());
        total += bake::WordErrorRate::between(lines.at(name).at("text").get<std::string>(), listener.transcribe(clip));
    }
    EXPECT_GE(total.rate(), 0.8) << total.errors << " errors in " << total.words << " words";
}

TEST(VoiceLegibility, AMissingModelIsNamed) {
    try {
        bake::SpeechRecogniser listener("/nonexistent/model");
        FAIL() << "a recogniser without a model was made";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/model"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("pocketsphinx-en-us"), std::string::npos) << e.what();
    }
}
