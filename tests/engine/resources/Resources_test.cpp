#include <gtest/gtest.h>

#include <png.h>

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "support/TempDir.h"

using engine::AssetKind;
using engine::Resources;
using testing_support::TempDir;

namespace {
struct Hat {
    int Id = 0;
    std::string Name;
    static constexpr auto JsonFields() {
        return std::tuple{engine::json::Field{"Id", &Hat::Id}, engine::json::Field{"Name", &Hat::Name}};
    }
};

struct ResourcesTest : ::testing::Test {
    TempDir dir;
    Resources res{dir.Path() / "assets"};
    void SetUp() override {
        engine::Log::SetQuiet(true);
        engine::Log::SetCapture(true);
    }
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
    EXPECT_EQ(Names(res.List("Levels", AssetKind::Text)), (std::vector<std::string>{"A 09", "A 10", "_draft", "b"}));
    EXPECT_EQ(Names(res.List("Levels", AssetKind::Data)), (std::vector<std::string>{"A 10", "_draft", "b"}));
    EXPECT_TRUE(res.List("Nowhere", AssetKind::Text).empty());
    EXPECT_EQ(engine::Log::TakeCaptured(), "") << "a missing folder is simply empty";
}

TEST_F(ResourcesTest, NamesThatCouldLeaveTheRootAreRefused) {
    dir.Write("secret.txt", "outside");
    dir.Write("assets/About/secret.txt", "inside");
    for (const char* bad : {"../secret", "..", "a/b", "a\\b", "/etc/passwd", "", "x..y"}) {
        EXPECT_FALSE(res.Find("About", bad, AssetKind::Text)) << bad;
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
    EXPECT_EQ(pic->Pixels(), (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 255, 128}));
    EXPECT_FALSE(res.LoadPicture("Pictures", "Broken"));
    EXPECT_NE(engine::Log::TakeCaptured().find("Broken.png: not a readable PNG"), std::string::npos);
}

TEST(ResourcesRoot, FlagWinsElseTheBuildTree) {
    EXPECT_EQ(Resources::ResolveRoot(std::filesystem::path("/given")), std::filesystem::path("/given"));
    EXPECT_EQ(Resources::ResolveRoot(), std::filesystem::path(EARSHOT_BUILD_ASSETS_DIR));
}
