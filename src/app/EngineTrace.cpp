/*
 * Turns four engine events into trace lines: the constructor adds one listener to each event and
 * keeps its handle, and the destructor uses those handles to take the listeners off again.
 */
#include "app/EngineTrace.h"

#include <string>

#include "engine/accessibility/ScreenReader.h"
#include "engine/app/Trace.h"
#include "engine/root/Platform.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"

namespace earshot::app {

using engine::Trace;

EngineTrace::EngineTrace(engine::World& world, engine::Platform& platform) : world(world), platform(platform) {
    // The listeners capture nothing and write through Trace's static calls, so none of them
    // depends on this object's members.
    sceneLoaded = world.OnSceneLoaded.Add([](engine::Scene& scene, engine::LoadMode mode) {
        Trace::Event("scene_loaded")
            .Str("name", scene.Name())
            .Str("mode", mode == engine::LoadMode::Single ? "single" : "additive")
            .Write();
    });
    timeScale = world.Time().OnTimeScaleChanged.Add([](float scale) { Trace::Event("time_scale").Num("scale", scale).Write(); });
    auto& reader = platform.Reader();
    reading = reader.OnReadingPausedChanged.Add([](bool paused) { Trace::Event("reading").Bool("paused", paused).Write(); });
    // The line is written whichever way the flag stands, so its presence alone does not mean a
    // picture exists.
    screenshot = platform.Render().OnScreenshot.Add([](const std::string& path, bool written) {
        Trace::Event("screenshot").Str("path", path).Bool("written", written).Write();
    });
}

EngineTrace::~EngineTrace() {
    // Removal goes through the stored references, so world and platform must both still be alive
    // here.
    world.OnSceneLoaded.Remove(sceneLoaded);
    world.Time().OnTimeScaleChanged.Remove(timeScale);
    platform.Render().OnScreenshot.Remove(screenshot);
    platform.Reader().OnReadingPausedChanged.Remove(reading);
}

} // namespace earshot::app
