// The small control components of the menus: click and toggle sounds that stand in for the screen
// reader's words, and the watch on a control becoming usable. Run on the real menu scene, with the
// sounds read from the trace.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/Audio.h"
#include "game/App.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "support/MenuWorld.h"
#include "ui/menus/ButtonSfx.h"
#include "ui/menus/InteractableChangedTrigger.h"
#include "ui/menus/ToggleSfx.h"

using testing_support::MenuWorld;

namespace {

TEST(ControlSounds, AButtonClicksOnlyWithoutTheReaderOrWhenForcedAndNeverWhenUnusable) {
    struct Case {
        bool readerOn, force, interactable;
        int clicks;
    };
    // A click sounds when the button is usable and either the reader is off or the sound is
    // forced. The last case shows that forcing does not help an unusable button.
    for (const Case c : {Case{false, false, true, 1}, Case{true, false, true, 0}, Case{true, true, true, 1},
                         Case{false, false, false, 0}, Case{true, true, false, 0}}) {
        SCOPED_TRACE(testing::Message() << c.readerOn << c.force << c.interactable);
        // Each case gets a fresh world, because the reader's state is given when the world is
        // made.
        MenuWorld w({}, c.readerOn);
        w.ToMenu();
        earshot::Audio& audio = earshot::App::Audio();
        auto& o = w.world.CreateObject("Test Button");
        o.AddComponent<engine::RectTransform>();
        auto& button = o.AddComponent<engine::Button>();
        o.AddComponent<earshot::ButtonSfx>(audio, audio.GetSfx("Button Click"), c.force);
        button.SetInteractable(c.interactable);
        // Marked after the setup, so that sounds from opening the menu are not counted.
        const size_t mark = w.Mark();
        button.Click();
        w.Frames(1);
        EXPECT_EQ(static_cast<int>(w.SfxSince(mark).size()), c.clicks);
    }
}

TEST(ControlSounds, AToggleSaysOnAndOffBySoundWithoutTheReader) {
    for (bool readerOn : {false, true}) {
        SCOPED_TRACE(readerOn);
        MenuWorld w({}, readerOn);
        w.ToMenu();
        earshot::Audio& audio = earshot::App::Audio();
        auto& o = w.world.CreateObject("Test Toggle");
        o.AddComponent<engine::RectTransform>();
        auto& toggle = o.AddComponent<engine::Toggle>(false);
        o.AddComponent<earshot::ToggleSfx>(audio, audio.GetSfx("Toggle On"), audio.GetSfx("Toggle Off"));
        w.Frames(1);   // the sound component finds its toggle before its first frame
        const size_t mark = w.Mark();
        // Both changes fall between two frames and both must be heard, in order. The sound
        // therefore has to follow each change itself and not the state found at the next frame.
        toggle.SetIsOn(true);
        toggle.SetIsOn(false);
        w.Frames(1);
        EXPECT_EQ(w.SfxSince(mark), readerOn ? (std::vector<std::string>{}) : (std::vector<std::string>{"Toggle On", "Toggle Off"}));
    }
}

TEST(InteractableChangedTrigger, ReportsOnEnablingThenEachChangeSeenAtAFrame) {
    MenuWorld w;
    w.Frames(2);
    auto& o = w.world.CreateObject("Watched");
    o.AddComponent<engine::RectTransform>();
    auto& button = o.AddComponent<engine::Button>();
    button.SetInteractable(false);
    // The object is inactive while the trigger is added, so that both handlers are in place before
    // the first report. On an active object that report could come before anything listened.
    o.SetActive(false);
    auto& trigger = o.AddComponent<earshot::InteractableChangedTrigger>();
    std::vector<std::string> heard;
    trigger.OnInteractableEnabled.Add([&] { heard.push_back("enabled"); });
    trigger.OnInteractableDisabled.Add([&] { heard.push_back("disabled"); });
    o.SetActive(true);
    // No frame has run since the object became active, so this report comes from the enabling
    // itself.
    EXPECT_EQ(heard, (std::vector<std::string>{"disabled"})) << "the state as it is, on enabling";
    button.SetInteractable(true);
    // A later change is noticed at a frame, not inside SetInteractable, so one frame must pass
    // before it is heard.
    w.Frames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"disabled", "enabled"}));
    w.Frames(3);
    EXPECT_EQ(heard.size(), 2u) << "once per change";
    button.SetInteractable(false);
    // The trigger compares the state at a frame with the one it saw last. Both are "usable" here,
    // so the short change between them goes unreported, unlike the two toggle sounds above.
    button.SetInteractable(true);   // flipped and back within one frame
    w.Frames(2);
    EXPECT_EQ(heard.size(), 2u);
}

} // namespace
