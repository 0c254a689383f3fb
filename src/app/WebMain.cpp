// The page's entry point (the web build's earshot): the page hands over the options it read from its
// address (?level=4&seed=3&autoplay is --level 4 --seed 3 --autoplay), parsed as the command line's
// are, and the same game then runs one frame at each display refresh.
#include <cstdio>

#include "app/GameSession.h"
#include "app/Options.h"
#include "app/RunLimit.h"
#include "engine/accessibility/ScreenReader.h"
#include "engine/scene/World.h"
#include "engine/web/AccessibilityMirror.h"
#include "engine/web/PageAssetPacks.h"
#include "engine/web/PageAudioMeter.h"
#include "engine/web/WebDriver.h"
#include "engine/web/WebPage.h"

namespace {

// The page's game: made once, kept for as long as the page is open.
struct PageGame {
    std::unique_ptr<earshot::app::GameSession> session;
    std::unique_ptr<earshot::app::RunLimit> limit;
    std::unique_ptr<engine::AccessibilityMirror> mirror;
    std::unique_ptr<engine::PageAudioMeter> meter;
    std::unique_ptr<engine::WebDriver> driver;
};

PageGame* g_game = nullptr;

void Quit() {
    const bool timedOut = g_game->limit->Reached();
    g_game->session->World().RemoveSystem(*g_game->limit);
    g_game->session->Finish(timedOut);
    engine::WebPage::Ended(0);
}

} // namespace

int main(int argc, char** argv) {
    auto parsed = earshot::app::ParseOptions(argc, argv);
    if (parsed.exitCode) {
        engine::WebPage::Ended(*parsed.exitCode);
        return *parsed.exitCode;
    }
    engine::WebPage::Connect();
    // The page brings the assets a level needs when the game asks for them.
    static engine::PageAssetPacks packs;
    engine::AssetPacks::Install(&packs);
    g_game = new PageGame;
    g_game->session = std::make_unique<earshot::app::GameSession>(parsed.options);
    if (auto error = g_game->session->StartError()) {
        engine::WebPage::Ended(*error);
        return *error;
    }
    g_game->limit = std::make_unique<earshot::app::RunLimit>(parsed.options.frames, parsed.options.seconds);
    g_game->session->World().AddSystem(*g_game->limit);
    g_game->mirror = std::make_unique<engine::AccessibilityMirror>(engine::ScreenReader::Get());
    g_game->session->World().AddSystem(*g_game->mirror);
    g_game->meter = std::make_unique<engine::PageAudioMeter>(g_game->session->Audio());
    g_game->driver = std::make_unique<engine::WebDriver>(g_game->session->World(), &Quit);
    g_game->driver->Start();
    return 0;
}
