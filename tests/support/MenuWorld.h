#pragma once
// The game from its start, headless: the start-up object, the splash, the menu, and whatever the
// menu starts, with recorded speech, offline audio, settings in memory and the trace captured.
// Keys and fingers go in through the platform's input routing, as the window's would; the clock
// steps 1/60 s of real (simulated) time.
//
// Settings to start from are written before the first frame, so the splash and the menu see them.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/Preferences.h"
#include "game/App.h"
#include "engine/accessibility/RecordingSpeechBackend.h"
#include "engine/accessibility/ScreenReader.h"
#include "engine/platform/HeadlessDriver.h"
#include "engine/app/Trace.h"
#include "TraceValues.h"   // beside this header, so benchmarks that reach it by path find it too
#include "engine/audio/AudioSystem.h"
#include "engine/input/InputRouter.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/root/Platform.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/RectTransform.h"
#include "scenes/Scenes.h"
#include "ui/menus/SceneSwitcher.h"

namespace testing_support {

class MenuWorld {
public:
    static constexpr double kStep = 1.0 / 60.0;

    // setUp writes the saved settings (progress, flags) the game starts from.
    // dataDir: keep the settings in a file there (to see what is made durable), else in memory.
    explicit MenuWorld(const std::function<void(earshot::Preferences&)>& setUp = {}, bool readerOn = true,
                       const std::filesystem::path* dataDir = nullptr) {
        engine::Log::SetQuiet(true);
        engine::Random::Seed(7);
        if (const char* assets = std::getenv("EARSHOT_TEST_ASSETS")) engine::Resources::SetGlobalRoot(assets);
        if (dataDir) engine::SettingsStore::Configure(*dataDir);
        else engine::SettingsStore::ConfigureInMemory();
        engine::Trace::SetClock(&world.Time());
        engine::Trace::StartCapture();
        platform.Reader().SetEnabled(readerOn);
        earshot::RegisterScenes(world);
        world.LoadSceneNow("_preload");
        if (setUp) setUp(earshot::App::Preferences());
    }
    MenuWorld(const MenuWorld&) = delete;
    MenuWorld& operator=(const MenuWorld&) = delete;
    ~MenuWorld() {
        engine::Trace::StopCapture();
        engine::Trace::SetClock(nullptr);
        earshot::App::Clear();
        engine::Log::SetQuiet(false);
    }

    // ---- the clock
    void Frames(int n) { engine::HeadlessDriver(world).Step(n, kStep); }
    void Seconds(double s) { Frames(static_cast<int>(s / kStep + 0.5)); }
    double Now() const { return world.Time().RealTime(); }
    bool RunUntil(const std::function<bool()>& pred, double limit = 10) {
        for (int i = 0; i < static_cast<int>(limit / kStep); ++i) {
            if (pred()) return true;
            Frames(1);
        }
        return pred();
    }
    bool SceneIs(const std::string& name) const { return world.GetSceneByName(name) != nullptr; }
    bool Switching() const { return earshot::App::SceneSwitcher().Switching(); }
    // The splash, left at 2.5 s with Enter, and the menu in and faded in.
    void ToMenu() {
        RunUntil([this] { return Now() >= 2.5; });
        Press(engine::Key::Enter);
        RunUntil([this] { return SceneIs("Menu") && !Switching() && !earshot::App::SceneSwitcher().Fading(); });
        Seconds(0.2);
    }

    // ---- input, through the router as the window's events go
    void Key(engine::Key key, bool down, char letter = 0) {
        engine::KeyEvent e;
        e.key = key;
        e.down = down;
        e.letter = letter;
        platform.Input().Handle(e, Now());
    }
    // A press and release a frame apart, then a moment for what follows (a page opening).
    void Press(engine::Key key, char letter = 0) {
        Key(key, true, letter);
        Frames(1);
        Key(key, false, letter);
        Frames(6);
    }
    void Letter(char letter) { Press(engine::Key::Letter, letter); }
    void Finger(engine::FingerAction action, engine::Vec2 at, std::int64_t id = 1) {
        platform.Input().Handle(engine::FingerEvent{id, action, at}, Now());
    }
    void FingerTap(engine::Vec2 at) {
        Finger(engine::FingerAction::Down, at);
        Frames(2);
        Finger(engine::FingerAction::Up, at);
        Frames(2);
    }
    void Click(engine::Vec2 at) {
        platform.Input().Handle(engine::MouseButtonEvent{at, true}, Now());
        Frames(2);
        platform.Input().Handle(engine::MouseButtonEvent{at, false}, Now());
        Frames(6);
    }
    // The centre of the named object's rectangle on screen (the first active one of that name).
    engine::Vec2 CentreOf(const std::string& name) {
        auto* o = world.Find(name);
        if (!o) return {-1, -1};
        auto* rt = o->GetComponent<engine::RectTransform>();
        auto r = rt->ScreenRect();
        return {r.x + r.w / 2, r.y + r.h / 2};
    }

    // ---- what was said
    engine::RecordingSpeechBackend& Voice() { return static_cast<engine::RecordingSpeechBackend&>(platform.Reader().Backend()); }
    size_t Mark() const { return engine::Trace::Lines().size(); }
    // The values of one field of an event's lines since a mark.
    static std::vector<std::string> Values(const std::string& event, const std::string& field, size_t since = 0) {
        return TraceValues(event, field, since);
    }
    std::vector<std::string> SaidSince(size_t mark) const { return Values("speech", "text", mark); }
    std::vector<std::string> SfxSince(size_t mark) const { return Values("sfx", "name", mark); }

    engine::World world;
    engine::AudioSystem audio{world, engine::AudioOptions{engine::AudioOutput::Offline}};
    engine::Platform platform{world, engine::PlatformOptions::ForTests()};
};

} // namespace testing_support
