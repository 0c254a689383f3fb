/*
 * Runs the resource lookup against real files in a temporary folder: listing by kind, name checks,
 * and loading of text, data, pictures and audio. Each fixture test writes the files it needs under
 * "assets", the root the lookup is built on, then compares what is returned with what was written.
 * Rejected or broken input is checked twice, by the missing result and by the text captured from
 * the log. The PNG and WAV inputs are built in memory by small helpers, so the expected pixels and
 * lengths follow from numbers in the test code.
 */
#include <gtest/gtest.h>

#include <png.h>

#include "engine/audio/AudioClip.h"
#include "engine/log/Log.h"
#include "engine/resources/ResourceData.h"
#include "engine/resources/Resources.h"
#include "support/TempDir.h"

using engine::AssetKind;
using engine::Resources;
using testing_support::TempDir;

namespace {
struct Hat {
    int Id = 0;
    std::string Name;
    // Ties each JSON key to the member it fills. The member's type decides what is accepted: a
    // text under "Id" is reported as a wrong type.
    static constexpr auto JsonFields() {
        return std::tuple{engine::json::Field{"Id", &Hat::Id}, engine::json::Field{"Name", &Hat::Name}};
    }
};

struct ResourcesTest : ::testing::Test {
    TempDir dir;
    // Must stay declared after dir, because members are built in declaration order and this
    // initializer calls dir.Path().
    Resources res{dir.Path() / "assets"};
    void SetUp() override {
        engine::Log::SetQuiet(true);
        engine::Log::SetCapture(true);
    }
    // The log switches are static and outlive the fixture, so they are put back for whichever test
    // runs next.
    void TearDown() override {
        engine::Log::SetCapture(false);
        engine::Log::SetQuiet(false);
    }
};

std::vector<std::string> Names(const std::vector<engine::AssetEntry>& entries) {
    std::vector<std::string> out;
    for (auto& e : entries) out.push_back(e.name);
    return out;
}

// A 2 x 1 PNG: an opaque red pixel and a half-transparent blue one.
std::string TinyPng() {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 2;
    image.height = 1;
    image.format = PNG_FORMAT_RGBA;
    const unsigned char pixels[] = {255, 0, 0, 255, 0, 0, 255, 128};
    png_alloc_size_t size = 0;
    // With no buffer, libpng only reports the size needed. The second call writes the bytes and
    // updates size, and the string is then cut to it.
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, nullptr);
    std::string out(size, '\0');
    png_image_write_to_memory(&image, out.data(), &size, 0, pixels, 0, nullptr);
    out.resize(size);
    return out;
}
} // namespace

TEST_F(ResourcesTest, FolderListsOneKindInNameOrder) {
    dir.Write("assets/Levels/b.json", "{}");
    dir.Write("assets/Levels/A 10.json", "{}");
    dir.Write("assets/Levels/A 09.txt", "text");
    dir.Write("assets/Levels/_draft.json", "{}");
    dir.Write("assets/Levels/notes.md", "ignored");
    dir.Write("assets/Levels/sub/c.json", "{}");
    // The order is by byte value: 'A' (0x41), '_' (0x5F), 'b' (0x62). Both .txt and .json count as
    // text, only .json as data, and the subfolder is not entered.
    EXPECT_EQ(Names(res.List("Levels", AssetKind::Text)), (std::vector<std::string>{"A 09", "A 10", "_draft", "b"}));
    EXPECT_EQ(Names(res.List("Levels", AssetKind::Data)), (std::vector<std::string>{"A 10", "_draft", "b"}));
    EXPECT_TRUE(res.List("Nowhere", AssetKind::Text).empty());
    EXPECT_EQ(engine::Log::TakeCaptured(), "") << "a missing folder is simply empty";
}

TEST_F(ResourcesTest, NamesThatCouldLeaveTheRootAreRefused) {
    // The same file name exists outside and inside the root with different contents, so the text
    // returned tells which one was read.
    dir.Write("secret.txt", "outside");
    dir.Write("assets/About/secret.txt", "inside");
    for (const char* bad : {"../secret", "..", "a/b", "a\\b", "/etc/passwd", "", "x..y"}) {
        EXPECT_FALSE(res.Find("About", bad, AssetKind::Text)) << bad;
        // An entry without characters is swapped for "..", so the folder check still gets a name
        // that leaves the root.
        EXPECT_TRUE(res.List(bad[0] ? bad : "..", AssetKind::Text).empty()) << bad;
    }
    EXPECT_FALSE(res.LoadText("..", "secret"));
    EXPECT_NE(engine::Log::TakeCaptured().find("refused"), std::string::npos);
    EXPECT_EQ(res.LoadText("About", "secret"), "inside");
}

TEST_F(ResourcesTest, TextLosesItsByteOrderMarkAndMissingTextIsLogged) {
    dir.Write("assets/Credits.txt", "\xEF\xBB\xBFMade by us");
    EXPECT_EQ(res.LoadText("", "Credits"), "Made by us");
    EXPECT_FALSE(res.LoadText("", "Nothing"));
    EXPECT_NE(engine::Log::TakeCaptured().find("no text named \"Nothing\""), std::string::npos);
}

TEST_F(ResourcesTest, BrokenDataAssetIsLoggedWithFileAndKeyAndTheRestLoad) {
    dir.Write("assets/Hats/a.json", R"({"Id": 1, "Name": "One"})");
    dir.Write("assets/Hats/b.json", R"({"Id": "two"})");
    dir.Write("assets/Hats/c.json", R"({"Id": 3,)");
    // "Name" is absent here and the file still loads, so a missing key is no error.
    dir.Write("assets/Hats/d.json", R"({"Id": 4})");
    auto hats = res.LoadAllData<Hat>("Hats");
    ASSERT_EQ(hats.size(), 2u);
    EXPECT_EQ(hats[0].value.Id, 1);
    EXPECT_EQ(hats[1].value.Id, 4);
    std::string log = engine::Log::TakeCaptured();
    EXPECT_NE(log.find("b.json: key \"Id\": expected a whole number, found a text (this file is left out)"), std::string::npos) << log;
    EXPECT_NE(log.find("c.json: not valid JSON"), std::string::npos) << log;
    EXPECT_EQ(res.LoadData<Hat>("Hats", "d")->Id, 4);
}

TEST_F(ResourcesTest, PicturesDecodeToRgba) {
    dir.Write("assets/Pictures/Hat 0.png", TinyPng());
    dir.Write("assets/Pictures/Broken.png", "not a png");
    auto pic = res.LoadPicture("Pictures", "Hat 0");
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->Width(), 2);
    EXPECT_EQ(pic->Height(), 1);
    // The blue stays 255 beside alpha 128, so colours are not multiplied by alpha.
    EXPECT_EQ(pic->Pixels(), (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 255, 128}));
    EXPECT_FALSE(res.LoadPicture("Pictures", "Broken"));
    EXPECT_NE(engine::Log::TakeCaptured().find("Broken.png: not a readable PNG"), std::string::npos);
}

namespace {
// A mono 16-bit PCM WAV file of `frames` silent samples.
std::string SilentWav(int frames, int rate = 48000) {
    // WAV numbers are little-endian: 9600 (0x2580) becomes the bytes 80 25 00 00.
    auto u32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](std::uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    std::uint32_t data = static_cast<std::uint32_t>(frames) * 2;
    // The RIFF size leaves out its own first 8 bytes, so the 44-byte header counts as 36. The byte
    // rate is rate * 2, as one frame is one 2-byte sample.
    return "RIFF" + u32(36 + data) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(rate) + u32(rate * 2) + u16(2) +
           u16(16) + "data" + u32(data) + std::string(data, '\0');
}
} // namespace

TEST_F(ResourcesTest, AudioClipsByNameAndByFolderThroughTheAudioLoader) {
    dir.Write("assets/Sfx/Hit.wav", SilentWav(4800));
    dir.Write("assets/Sfx/Cast.wav", SilentWav(2400));
    dir.Write("assets/Sfx/Broken.wav", "RIFF but nothing else");
    auto hit = res.LoadAudioClip("Sfx", "Hit");
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->Name(), "Hit");
    // 4800 frames at 48000 a second give 0.1 s.
    EXPECT_DOUBLE_EQ(hit->Length(), 0.1);
    EXPECT_FALSE(res.LoadAudioClip("Sfx", "Nothing"));
    EXPECT_FALSE(res.LoadAudioClip("Sfx", "../Sfx/Hit")) << "names are looked up, never used as paths";
    auto all = res.LoadAllAudioClips("Sfx");
    ASSERT_EQ(all.size(), 2u) << "the broken clip is left out";
    // Cast comes first although Hit was written first: the order is by name.
    EXPECT_EQ(all[0]->Name(), "Cast");
    EXPECT_EQ(all[1]->Name(), "Hit");
}

TEST(ResourcesRoot, FlagWinsElseTheBuildTree) {
    EXPECT_EQ(Resources::ResolveRoot(std::filesystem::path("/given")), std::filesystem::path("/given"));
    EXPECT_EQ(Resources::ResolveRoot(), std::filesystem::path(EARSHOT_BUILD_ASSETS_DIR));
}
