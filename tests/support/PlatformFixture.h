#pragma once
// The platform pieces a UI or screen-reader test needs, wired as the game has them, with a
// recording voice and no window. Declared in dependency order, so they are torn down in reverse.
#include <memory>

#include "engine/accessibility/RecordingSpeechBackend.h"
#include "engine/accessibility/ScreenReader.h"
#include "engine/input/InputRouter.h"
#include "engine/input/TouchScreen.h"
#include "engine/scene/World.h"
#include "engine/input/UiEventSystem.h"

namespace testing_support {

struct PlatformFixture {
    engine::RecordingSpeechBackend* voice = new engine::RecordingSpeechBackend();
    engine::ScreenReader reader{std::unique_ptr<engine::SpeechBackend>(voice), true};
    engine::TouchScreen touches;
    engine::UiEventSystem ui{&reader};
    engine::InputRouter input{touches, reader, ui};
    engine::World world;

    PlatformFixture() {
        world.AddSystem(input);
        world.AddSystem(reader);
        world.AddSystem(ui);
    }
    void Key(engine::Key key, bool shift = false) {
        input.Handle(engine::KeyEvent{key, true, shift, false}, world.Time().RealTime());
        input.Handle(engine::KeyEvent{key, false, shift, false}, world.Time().RealTime());
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) world.RunFrame(1.0 / 60);
    }
};

} // namespace testing_support
