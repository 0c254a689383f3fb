// The game scene controller's run: the start sequence, pause and resume, the end of a run, and the
// screen reader's pause gesture and mode changes, in the real game scene.
#include "game/GameManager.h"

#include <gtest/gtest.h>

#include "engine/input/InputRouter.h"
#include "engine/render/Camera.h"
#include "support/StoryWorld.h"

namespace {

using testing_support::StoryWorld;
using Strings = std::vector<std::string>;

// A key pressed and released, then one frame for the game to take it.
void PressKey(StoryWorld& w, engine::Key key) {
    // Both events carry the same real time and go in before the next frame, so the key is down for
    // no measurable time. The stamp is real time because these presses must also work during a
    // pause, when game time stands still.
    w.platform.Input().Handle(engine::KeyEvent{key, true, false, false}, w.world.Time().RealTime());
    w.platform.Input().Handle(engine::KeyEvent{key, false, false, false}, w.world.Time().RealTime());
    w.Frames(1);
}

TEST(GameManagerRun, PauseAndResumeCarryTheirSoundSnapshotTimeScaleOverlayAndReading) {
    StoryWorld w(StoryWorld::SimpleLevel());
    ASSERT_TRUE(w.UntilPlaying());
    EXPECT_TRUE(w.Reader().IsReadingPaused()) << "swipes go to the game while playing";

    // Taken once the run is playing, so the sounds, snapshots and overlays of the start sequence
    // stay out of the lists below.
    auto mark = StoryWorld::Mark();
    w.Game()->PauseGame();
    w.Game()->PauseGame();   // a second request changes nothing
    EXPECT_TRUE(w.Game()->Paused());
    EXPECT_FALSE(w.Game()->InGameplay());
    // No frame has run since the calls, so the pause must have taken full effect inside PauseGame
    // itself.
    EXPECT_EQ(w.TimeScale(), 0.0f);
    EXPECT_FALSE(w.Player().Spellcaster().Enabled());
    EXPECT_FALSE(w.Reader().IsReadingPaused());
    // The whole list is compared, not searched: a second request that played its sound again would
    // give two entries, Pause and Pause, and fail here. The snapshot and overlay lists work the
    // same way.
    EXPECT_EQ(StoryWorld::SfxSince(mark), Strings{"Pause"});
    EXPECT_EQ(StoryWorld::SnapshotsSince(mark), Strings{"Pause"});
    EXPECT_EQ(StoryWorld::OverlaysSince(mark), Strings{"Pause"});
    // Exact equality is right for this double: with a time scale of 0 the frames of the next two
    // seconds add nothing, so the value may not drift at all.
    const double frozen = w.world.Time().GameTime();
    w.Seconds(2);
    EXPECT_EQ(w.world.Time().GameTime(), frozen) << "game time stands still";

    // A fresh mark, or the entries from the pause would still be in the lists checked after the
    // resume.
    mark = StoryWorld::Mark();
    w.Game()->ResumeGame();
    w.Game()->ResumeGame();
    EXPECT_TRUE(w.Game()->InGameplay());
    EXPECT_EQ(w.TimeScale(), 1.0f);
    EXPECT_TRUE(w.Player().Spellcaster().Enabled());
    EXPECT_TRUE(w.Reader().IsReadingPaused());
    EXPECT_EQ(StoryWorld::SfxSince(mark), Strings{"Resume"});
    EXPECT_EQ(StoryWorld::SnapshotsSince(mark), Strings{"Default"});
    EXPECT_EQ(StoryWorld::OverlaysSince(mark), Strings{"Gameplay"});
}

TEST(GameManagerRun, ThePauseGestureIsIgnoredDuringTheIntroAndAfterTheEnd) {
    StoryWorld w(StoryWorld::SimpleLevel());
    w.Seconds(1);
    // If the intro were over within the first second, the gesture would rightly pause the run and
    // the check below would test the wrong thing, so the test stops here instead.
    ASSERT_FALSE(w.Intro().IntroFinished());
    w.Reader().RaisePauseGesture();
    EXPECT_FALSE(w.Game()->Paused()) << "no pause during the intro";

    ASSERT_TRUE(w.UntilPlaying());
    w.Reader().RaisePauseGesture();
    EXPECT_TRUE(w.Game()->Paused());
    w.Reader().RaisePauseGesture();
    EXPECT_FALSE(w.Game()->Paused()) << "the gesture toggles";

    // The second gesture has already resumed the run, so it ends unpaused and only the gesture
    // after it could make Paused true.
    w.Game()->EndGame();
    w.Reader().RaisePauseGesture();
    EXPECT_FALSE(w.Game()->Paused()) << "after the end of the run the gesture is no longer heard";
}

TEST(GameManagerRun, ThePauseGestureIsIgnoredAfterGameOver) {
    StoryWorld w(StoryWorld::SimpleLevel());
    ASSERT_TRUE(w.UntilPlaying());
    auto mark = StoryWorld::Mark();
    // Damage equal to the lives left loses the run in one blow, however many lives the level
    // gives. The end does not come within this call, which is why the next line runs frames until
    // RunEnded, for at most three seconds.
    w.Player().TakeDamage(w.Player().Lives());
    ASSERT_TRUE(w.RunUntil([&] { return w.Game()->RunEnded(); }, 3));
    EXPECT_EQ(w.Game()->Result(), earshot::RunResult::Lost);
    EXPECT_EQ(w.TimeScale(), 0.0f);
    EXPECT_FALSE(w.Reader().IsReadingPaused());
    EXPECT_FALSE(w.Player().Object().ActiveSelf());
    // Searched rather than compared as a whole, since the list starts before the damage and may
    // hold other sounds besides the defeat. The test that calls GameOver directly can compare the
    // whole list.
    auto sfx = StoryWorld::SfxSince(mark);
    EXPECT_NE(std::find(sfx.begin(), sfx.end(), "Defeat 01"), sfx.end());
    EXPECT_EQ(StoryWorld::OverlaysSince(mark), Strings{"Dead"});
    w.Reader().RaisePauseGesture();
    EXPECT_FALSE(w.Game()->Paused());
}

TEST(GameManagerRun, EndGameOnAPausedRunResumesItFirst) {
    StoryWorld w(StoryWorld::SimpleLevel());
    ASSERT_TRUE(w.UntilPlaying());
    w.Game()->PauseGame();
    // Taken after PauseGame, so the Pause snapshot expected below comes from the end of the run
    // and not from the pause.
    auto mark = StoryWorld::Mark();
    w.Game()->EndGame();
    EXPECT_EQ(StoryWorld::SfxSince(mark), Strings{"Resume"});
    // The order shows the two steps: the resume sets Default, then the end sets Pause. The other
    // way round, the finished run would be left in the gameplay mix. The overlays follow the same
    // pattern, Gameplay before PostGame.
    EXPECT_EQ(StoryWorld::SnapshotsSince(mark), (Strings{"Default", "Pause"}));
    EXPECT_EQ(StoryWorld::OverlaysSince(mark), (Strings{"Gameplay", "PostGame"}));
    EXPECT_FALSE(w.Game()->Paused());
    EXPECT_FALSE(w.Game()->Playing());
    EXPECT_EQ(w.TimeScale(), 1.0f) << "a story run ends with the clock running (the results are animated)";
    EXPECT_EQ(w.Game()->Result(), earshot::RunResult::Won);
}

TEST(GameManagerRun, SwitchingTheScreenReaderPausesOnlyARunThatIsPlaying) {
    StoryWorld w(StoryWorld::SimpleLevel());
    w.Seconds(1);
    w.Reader().SetEnabled(false);
    EXPECT_FALSE(w.Game()->Paused()) << "during the intro nothing happens";
    ASSERT_TRUE(w.UntilPlaying());
    // The reader has been off since the intro, so this is a real change of mode, and it is the
    // switching on that pauses here. The calls before and after it switch the reader off.
    w.Reader().SetEnabled(true);
    EXPECT_TRUE(w.Game()->Paused());
    EXPECT_FALSE(w.Reader().IsReadingPaused());
    w.Game()->ResumeGame();
    w.Game()->EndGame();
    w.Reader().SetEnabled(false);
    EXPECT_FALSE(w.Game()->Paused()) << "after the end nothing happens";
}

TEST(GameManagerRun, TheLevelsSoundIsSetUpFromItsFields) {
    auto level = StoryWorld::SimpleLevel();
    level.Environment = "Forest";
    level.Ambience = "";
    level.Music = "";
    StoryWorld w(level);
    auto ambience = StoryWorld::Lines("ambience");
    ASSERT_FALSE(ambience.empty());
    EXPECT_EQ(ambience.back()["name"], "Forest") << "an empty ambience plays the environment's";
    // value() supplies a fallback for a line without an action, so such a line passes and only a
    // real play entry fails. The whole trace is searched, so music started at any moment since the
    // world was built would be caught.
    for (auto& line : StoryWorld::Lines("music")) EXPECT_NE(line.value("action", ""), "play") << line.dump();
}

TEST(GameManagerRun, TheNightHoodDarkensOnlyAnEndlessRun) {
    // One body serves both modes, with the expected values worked out from endless: a story run
    // has fog and a camera that draws, an endless run has no fog, a culling mask of 0 and a black
    // background.
    for (bool endless : {false, true}) {
        auto level = endless ? earshot::Level::GenerateEndlessLevel() : StoryWorld::SimpleLevel();
        StoryWorld w(level, 7, 99);
        w.Frames(2);
        auto* camera = engine::Camera::Main(w.world);
        ASSERT_NE(camera, nullptr);
        const auto fogColour = *engine::ParseHtmlColor(level.FogColor);
        EXPECT_EQ(w.world.Render().fog, !endless);
        EXPECT_EQ(camera->CullingMask() == 0, endless);
        const engine::Color black{0, 0, 0, 1};
        EXPECT_EQ(camera->BackgroundColor(), endless ? black : fogColour);
        // The distance is checked in both modes: an endless run switches the fog off but still
        // takes the level's fog distance.
        EXPECT_FLOAT_EQ(w.world.Render().fogEndDistance, level.FogDistance);
    }
}

TEST(GameManagerRun, ResumingDuringTheOutroReturnsToTheOutroMix) {
    auto level = StoryWorld::SimpleLevel();
    level.OutroVoiceLines = {"Level 04 Outro"};
    StoryWorld w(level);
    ASSERT_TRUE(w.UntilPlaying());
    // KillAllLive can only beat enemies that are already there, so the test waits for the first
    // one. Called too early, it would leave the level unwon and the outro would not come.
    ASSERT_TRUE(w.RunUntil([&] { return !w.LiveEnemies().empty(); }, 5));
    w.KillAllLive();
    ASSERT_TRUE(w.RunUntil([&] { return w.Level().InOutro(); }, 10));
    w.Game()->PauseGame();
    // With the pause's own snapshot left out, the one entry is the mix that ResumeGame picks:
    // IntroOutro here, where a resume in the middle of play gives Default.
    auto mark = StoryWorld::Mark();
    w.Game()->ResumeGame();
    EXPECT_EQ(StoryWorld::SnapshotsSince(mark), Strings{"IntroOutro"});
}

TEST(GameManagerRun, ThePauseOverlayIsReadAndWorkedFromTheKeyboard) {
    StoryWorld w(StoryWorld::SimpleLevel());
    ASSERT_TRUE(w.UntilPlaying());
    auto press = [&](engine::Key key) { PressKey(w, key); };
    press(engine::Key::P);
    ASSERT_TRUE(w.Game()->Paused());
    // What was spoken up to now is dropped, so the texts found below were said in the two seconds
    // of reading that follow.
    w.Voice().Clear();
    w.Seconds(2);
    const auto said = w.Voice().Texts();
    EXPECT_NE(std::find(said.begin(), said.end(), "Paused"), said.end());
    EXPECT_NE(std::find(said.begin(), said.end(), "Resume, 1 of 3"), said.end()) << testing::PrintToString(said);
    // The reading may have moved the focus by now, so Home and Down bring it to Resume from
    // wherever it stands. Without them Enter could work another button.
    press(engine::Key::Home);    // the first element, the title
    press(engine::Key::Down);    // "Resume"
    press(engine::Key::Enter);
    EXPECT_FALSE(w.Game()->Paused());
    EXPECT_TRUE(w.Game()->InGameplay());
}

TEST(GameManagerRun, AfterThePauseOverlayIsReadEnterResumesInsteadOfLeaving) {
    StoryWorld w(StoryWorld::SimpleLevel());
    ASSERT_TRUE(w.UntilPlaying());
    auto press = [&](engine::Key key) { PressKey(w, key); };
    press(engine::Key::P);
    ASSERT_TRUE(w.Game()->Paused());
    w.Seconds(6);   // the whole overlay has been read, down to its last button
    // No Home and Down first, unlike in the test above: Enter acts on whatever has the focus, so
    // the run resumes only if the focus has come back from the last button.
    press(engine::Key::Enter);
    EXPECT_FALSE(w.Game()->Paused()) << "the focus went back to Resume after the reading";
    EXPECT_TRUE(w.Game()->InGameplay());
}

} // namespace

namespace {

// Restart, then until the new game scene is in (its controller has set up the intro overlay).
void RestartAndWait(StoryWorld& w) {
    // Taken before Restart, so the intro overlay of the first scene cannot end the wait below.
    const auto mark = StoryWorld::Mark();
    w.Game()->Restart();
    // Both conditions are needed: the overlay shows that the new controller has set itself up, and
    // Switching turning false shows that the scene change is complete. An ASSERT that fails in
    // here leaves only this helper; the calling test records the failure and runs on.
    ASSERT_TRUE(w.RunUntil(
        [&] { return !StoryWorld::OverlaysSince(mark).empty() && !earshot::App::SceneSwitcher().Switching(); }, 10));
    ASSERT_EQ(StoryWorld::OverlaysSince(mark), Strings{"Intro"});
}

TEST(GameManagerRunEnd, ASecondGameOverOrAnEndAfterItChangesNothing) {
    StoryWorld w(StoryWorld::SimpleLevel());
    ASSERT_TRUE(w.UntilPlaying());
    auto mark = StoryWorld::Mark();
    // All three calls come without a frame between them. The first one settles the result, so
    // EndGame, which turns a playing run into Won, must leave Lost in place and log no second
    // run_ended line.
    w.Game()->GameOver();
    w.Game()->GameOver();
    w.Game()->EndGame();
    EXPECT_EQ(w.Game()->State(), earshot::RunState::Dead);
    EXPECT_EQ(w.Game()->Result(), earshot::RunResult::Lost);
    EXPECT_EQ(StoryWorld::SfxSince(mark), Strings{"Defeat 01"});
    EXPECT_EQ(StoryWorld::OverlaysSince(mark), Strings{"Dead"});
    EXPECT_EQ(StoryWorld::Values("run_ended", "result", mark), Strings{"game_over"});
}

TEST(GameManagerRunEnd, ARunLostDuringTheIntroNeverStartsPlaying) {
    StoryWorld w(StoryWorld::SimpleLevel());
    w.Seconds(0.5);
    ASSERT_FALSE(w.Intro().IntroFinished());
    w.Game()->GameOver();
    // Taken after GameOver, so the game-over overlay is not in the list, and an empty list means
    // that nothing has replaced it.
    const auto mark = StoryWorld::Mark();
    w.Seconds(10);   // long past the intro
    EXPECT_EQ(w.Game()->State(), earshot::RunState::Dead);
    EXPECT_FALSE(w.Game()->InGameplay());
    EXPECT_FALSE(w.Level().Enabled()) << "the level controller is not started for a lost run";
    EXPECT_TRUE(StoryWorld::OverlaysSince(mark).empty()) << "the game-over overlay stays";
    EXPECT_TRUE(StoryWorld::Lines("enemy_spawned").empty());
}

TEST(GameManagerRestart, AnEndlessRestartKeepsMusicFogLivesAndSuperSpellAndDrawsTheRest) {
    auto level = earshot::Level::GenerateEndlessLevel();
    // The five fields that a restart carries over come first, then three that it must not. Those
    // three are set to true, so a restart that merely reused or copied the old record would show
    // up in the checks below.
    level.Music = "Sorcery";
    level.FogColor = "#19191c";
    level.FogDistance = 5;
    level.PlayerLives = 7;
    level.EnableSuperSpell = false;
    level.StartWithSuperSpell = true;
    level.ShuffleSpellOrder = true;
    level.HideSpellCueElements = true;
    StoryWorld w(level);
    RestartAndWait(w);
    // Read only after the restart, because an endless restart selects a newly generated record in
    // place of the one the world was built with.
    const auto& fresh = *earshot::App::SelectedLevel();
    EXPECT_TRUE(earshot::IsEndless(fresh));
    EXPECT_EQ(fresh.Music, "Sorcery");
    EXPECT_EQ(fresh.FogColor, "#19191c");
    EXPECT_FLOAT_EQ(fresh.FogDistance, 5);
    EXPECT_EQ(fresh.PlayerLives, 7);
    EXPECT_FALSE(fresh.EnableSuperSpell);
    EXPECT_FALSE(fresh.StartWithSuperSpell) << "the rest is the generated level's";
    EXPECT_FALSE(fresh.ShuffleSpellOrder);
    EXPECT_FALSE(fresh.HideSpellCueElements);
    EXPECT_TRUE(w.Game()->IsEndlessMode());
    EXPECT_EQ(StoryWorld::Lines("music").back()["name"], "Sorcery");
}

TEST(GameManagerRestart, AStoryRestartPlaysTheSameRecordAgain) {
    StoryWorld w(StoryWorld::SimpleLevel());
    const auto record = earshot::App::SelectedLevel();
    RestartAndWait(w);
    // Compares the selection itself, not field by field: a story restart keeps the record selected
    // before, where an endless one puts a new one in its place.
    EXPECT_EQ(earshot::App::SelectedLevel(), record);
    EXPECT_FALSE(w.Game()->IsEndlessMode());
}

} // namespace
