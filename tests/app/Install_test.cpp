// Installs the build into a fresh prefix as a packager would, checks the desktop files with the
// desktop's own validators, and runs the installed game with no hint of where its assets are.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/wait.h>

#include "engine/app/Application.h"
#include "support/ShellRun.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

using Ran = testing_support::ShellRun;

Ran Shell(const std::string& command) { return testing_support::RunShell(command); }

std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

bool HasTool(const std::string& tool) { return Shell("command -v " + tool).exitCode == 0; }

// One install for the whole file: it copies every baked asset.
class Install : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new testing_support::TempDir();
        installed = Shell(std::string("'") + EARSHOT_CMAKE_COMMAND + "' --install '" + EARSHOT_BINARY_DIR +
                        "' --prefix " + Quoted(Prefix()));
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
    static fs::path Prefix() { return dir->Path() / "prefix"; }
    static fs::path Share() { return Prefix() / "share"; }

    void SetUp() override { ASSERT_EQ(installed.exitCode, 0) << installed.output; }

    // The installed game, run from a folder of its own, with nothing pointing it at the build.
    Ran Game(const std::string& args) {
        const fs::path data = dir->Path() / "data";
        return Shell("cd " + Quoted(dir->Path()) + " && env -u EARSHOT_TEST_ASSETS " + Quoted(Prefix() / "bin" / "earshot") +
                   " --data-dir " + Quoted(data) + " " + args);
    }

    static testing_support::TempDir* dir;
    static Ran installed;
};

testing_support::TempDir* Install::dir = nullptr;
Ran Install::installed;

TEST_F(Install, PutsTheGameItsAssetsAndItsDesktopFilesInPlace) {
    for (const fs::path& p : {Prefix() / "bin" / "earshot", Share() / "earshot" / "assets" / "Sfx",
                              Share() / "earshot" / "assets" / "Music", Share() / "earshot" / "assets" / "data",
                              Share() / "applications" / "org.earshot.Earshot.desktop",
                              Share() / "metainfo" / "org.earshot.Earshot.metainfo.xml",
                              Share() / "icons" / "hicolor" / "256x256" / "apps" / "org.earshot.Earshot.png",
                              Share() / "man" / "man6" / "earshot.6", Share() / "doc" / "earshot" / "COPYING"}) {
        EXPECT_TRUE(fs::exists(p)) << p;
    }
    // The icon is a real picture: a PNG signature.
    std::ifstream icon(Share() / "icons" / "hicolor" / "256x256" / "apps" / "org.earshot.Earshot.png", std::ios::binary);
    char signature[8] = {};
    icon.read(signature, sizeof signature);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
}

TEST_F(Install, DesktopEntryAndAppStreamMetadataPassTheirValidators) {
    ASSERT_TRUE(HasTool("desktop-file-validate")) << "install desktop-file-utils (scripts/setup does)";
    ASSERT_TRUE(HasTool("appstreamcli")) << "install appstream (scripts/setup does)";
    Ran desktop = Shell("desktop-file-validate " + Quoted(Share() / "applications" / "org.earshot.Earshot.desktop"));
    EXPECT_EQ(desktop.exitCode, 0) << desktop.output;
    EXPECT_EQ(desktop.output, "") << "warnings count too";
    Ran metainfo = Shell("appstreamcli validate --no-net --pedantic " +
                       Quoted(Share() / "metainfo" / "org.earshot.Earshot.metainfo.xml"));
    EXPECT_EQ(metainfo.exitCode, 0) << metainfo.output;
}

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The game links a GPL-3.0-or-later library, so it is released under that licence: its text is
// installed, the metadata names it, and the installed game's About and Credits pages say so aloud.
TEST_F(Install, TheLicenceIsInstalledNamedInTheMetadataAndSpokenOnTheAboutAndCreditsPages) {
    const std::string copying = Read(Share() / "doc" / "earshot" / "COPYING");
    EXPECT_LT(copying.find("GNU GENERAL PUBLIC LICENSE"), 100u);
    EXPECT_NE(copying.find("Version 3, 29 June 2007"), std::string::npos);
    EXPECT_NE(Read(Share() / "metainfo" / "org.earshot.Earshot.metainfo.xml").find("<project_license>GPL-3.0-or-later</project_license>"),
              std::string::npos);

    // About, then Credits, opened by letters from the main menu; the credits are read a line at a
    // time, the licence's line the second after the heading.
    const fs::path trace = dir->Path() / "licence.jsonl";
    Ran pages = testing_support::RunShellWithTrace(
        "cd " + Quoted(dir->Path()) + " && env -u EARSHOT_TEST_ASSETS " + Quoted(Prefix() / "bin" / "earshot") +
            " --headless --data-dir " + Quoted(dir->Path() / "licence-data") + " --trace " + Quoted(trace) +
            " --seconds 8 --keys 2.5:Return,3.5:A,3.7:Return,5:Escape,5.5:C,5.7:Return,6.5:Down,7:Down",
        trace);
    ASSERT_EQ(pages.exitCode, 0) << pages.output;
    int pagesNamingIt = 0;
    for (const auto& text : pages.Field("speech", "text")) {
        if (text.find("GNU General Public Licence") != std::string::npos && text.find("any later version") != std::string::npos &&
            text.find("COPYING") != std::string::npos) {
            ++pagesNamingIt;
        }
    }
    EXPECT_EQ(pagesNamingIt, 2) << "the About page and the credits";
}

TEST_F(Install, InstalledGamePrintsItsVersionAndFindsItsInstalledAssets) {
    Ran version = Game("--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.output, "earshot " + engine::Application().Version() + "\n");

    Ran intact = Game("--headless --frames 60");
    EXPECT_EQ(intact.exitCode, 0) << intact.output;
    EXPECT_EQ(intact.output.find("earshot warning"), std::string::npos) << intact.output;

    // Taking the installed sound effects away is heard by the installed game, and its warning names
    // the installed folder: it plays from there, not from the build.
    fs::remove_all(Share() / "earshot" / "assets" / "Sfx");
    Ran withoutSfx = Game("--headless --frames 60");
    EXPECT_EQ(withoutSfx.exitCode, 0) << withoutSfx.output;
    EXPECT_NE(withoutSfx.output.find((Share() / "earshot" / "assets").string()), std::string::npos) << withoutSfx.output;
}

} // namespace
