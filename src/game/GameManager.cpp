/*
 * Runs one play of the game scene from intro to final report. Awake gathers the sibling components
 * and sets up sound and fog from the selected level, Start launches the intro routine, and
 * BeginGameplay opens play. Begin, pause, resume and both endings pass through Step, and a handler
 * whose event is refused returns before its own sound, time and overlay changes. The two endings
 * finish in EndRun, which writes the trace and closes the report. The scene must supply the player
 * before the controller is enabled, or a story death goes unheard.
 */
#include "game/GameManager.h"

#include <cassert>

#include "audio/Audio.h"
#include "ui/field/Fog.h"
#include "content/Hats.h"
#include "content/Level.h"
#include "content/Preferences.h"
#include "game/App.h"
#include "core/GameTrace.h"
#include "game/EndlessManager.h"
#include "game/LevelManager.h"
#include "core/MixerSnapshot.h"
#include "core/SoundNames.h"
#include "core/WornHat.h"
#include "enemies/EnemyManager.h"
#include "engine/accessibility/ScreenReader.h"
#include "engine/app/Trace.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "player/Commentator.h"
#include "player/HatRules.h"
#include "player/Performance.h"
#include "player/Player.h"
#include "player/Score.h"
#include "player/Spellcaster.h"
#include "player/SuperGauge.h"
#include "ui/game/IntroOverlay.h"
#include "ui/game/UI.h"
#include "ui/menus/SceneSwitcher.h"

namespace earshot {
namespace {
// The function-local static is built on first use, so no other file's static initialisation can
// reach it too early.
engine::Weak<GameManager>& Registered() {
    static engine::Weak<GameManager> instance;
    return instance;
}

engine::Routine ChargeGaugeAtStart(SuperGauge* gauge) {
    // Half a second into play, so the "charged" announcement does not drown the start of the run.
    co_await engine::WaitSeconds(0.5);
    // Tested after the wait, so a gauge that is off by then gets no charge.
    if (gauge->Enabled()) gauge->SetProgress(SuperGauge::USABLE_THRESHOLD);
}

void ResumeReading() {
    if (auto* reader = engine::ScreenReader::Current()) reader->ResumeReading();
}
void PauseReading() {
    if (auto* reader = engine::ScreenReader::Current()) reader->PauseReading();
}
} // namespace

void GameManager::SetPlayer(earshot::Player* value) { player = value; }
void GameManager::SetCommentator(earshot::Commentator* value) { commentator = value; }
void GameManager::SetUI(earshot::UI* value) { ui = value; }
void GameManager::SetIntroOverlay(earshot::IntroOverlay* value) { introOverlay = value; }

GameManager* GameManager::Instance() {
    GameManager* g = Registered().Get();
    // Two tests: the reference may be empty, or may still lead to a controller whose object is
    // already marked destroyed.
    if (!g || g->Object().IsDestroyed()) return nullptr;
    return g;
}

void GameManager::Awake() {
    // A second controller removes its own object and returns before registering, so the live one
    // stays the registered instance and the duplicate touches neither the sound nor the report.
    if (GameManager* live = Instance(); live && live != this) {
        GetWorld().Destroy(Object());
        return;
    }
    Registered() = this;
    enemyManager = GetComponent<earshot::EnemyManager>();
    levelManager = GetComponent<earshot::LevelManager>();
    score = GetComponent<earshot::Score>();
    performance = GetComponent<earshot::Performance>();
    const auto& level = App::SelectedLevel();
    assert(level && "the game scene needs App::SelectedLevel: select a level before loading \"Game\"");
    // The report starts on game time, the same clock that EndRun and Report read later.
    report.Begin(Time().GameTime());

    if (auto* u = ui.Get()) u->SetState(UIState::Intro);
    auto& audio = App::Audio();
    audio.PauseMusic(true);
    // Must be known before OnEnable and Start, which choose the death subscription and the hat
    // rules by it.
    isEndlessMode = IsEndless(*level);
    // A level without an ambience of its own plays the one of its environment.
    audio.PlayAmbience(level->Ambience.empty() ? level->Environment : level->Ambience);
    if (!level->Music.empty()) audio.PlayMusic(level->Music);
    fog = GetComponent<earshot::Fog>();
    if (fog) fog->SetupFog(level->FogColor, level->FogDistance);
}

void GameManager::Start() {
    // The night hood: an endless run heard only, on a black screen. Done before the first frame,
    // once the scene's camera is live (and after the fog has given it its colour).
    if (HatRules::InRun(WornHatId(App::SelectedHat()), isEndlessMode).drawNothing) {
        if (auto* camera = engine::Camera::Main(GetWorld())) {
            // Black alone would only change the background; the culling mask of 0 keeps every
            // layer from being drawn over it.
            camera->SetBackgroundColor({0, 0, 0, 1});
            camera->SetCullingMask(0);
        }
        if (fog) fog->DisableFog();
    }
    // StartGameplay may already have moved the run on, and then there is no intro to play. The
    // handle is kept so that StartGameplay can stop the routine midway.
    if (state == RunState::Intro) startSequence = StartRoutine(StartSequence());
}

// Each subscription has its own flag, set only when the listener was really added. Disabling and
// enabling again therefore neither doubles a listener nor loses one, and a reader that was absent
// is tried again at the next enabling.
void GameManager::OnEnable() {
    RegisterPauseToggle();
    if (auto* reader = engine::ScreenReader::Current(); reader && !modeRegistered) {
        modeListener = reader->OnAccessibilityModeChanged.Add([this](bool on) { AccessibilityModeChange(on); });
        modeRegistered = true;
    }
    // Story runs only: an endless run ends through EndGame, not GameOver. SetPlayer does not
    // subscribe, so the player has to be set before this runs.
    if (!isEndlessMode && player.Get() && !deathSubscribed) {
        deathListener = player->OnDeath().Add([this] { GameOver(); });
        deathSubscribed = true;
    }
}

void GameManager::OnDisable() {
    UnregisterPauseToggle();
    if (modeRegistered) {
        if (auto* reader = engine::ScreenReader::Current()) reader->OnAccessibilityModeChanged.Remove(modeListener);
        modeRegistered = false;
    }
    if (deathSubscribed) {
        // The player is held weakly and may be gone before the controller; the flag is cleared
        // either way.
        if (auto* p = player.Get()) p->OnDeath().Remove(deathListener);
        deathSubscribed = false;
    }
}

void GameManager::OnDestroy() {
    // A duplicate destroyed by Awake also comes through here, and must not clear the registration
    // of the live controller.
    if (Registered().Get() == this) Registered() = nullptr;
}

void GameManager::RegisterPauseToggle() {
    if (pauseToggleRegistered) return;
    if (auto* reader = engine::ScreenReader::Current()) {
        pauseToggleListener = reader->OnPauseGesture.Add([this] { PauseToggle(); });
        reader->SetRunTakesPause(true);
        pauseToggleRegistered = true;
    }
}

// Reached from the run's end and again from OnDisable; the flag makes the second call do nothing.
// It is cleared even when no reader is left, so a later registration can attach to a new one.
void GameManager::UnregisterPauseToggle() {
    if (!pauseToggleRegistered) return;
    if (auto* reader = engine::ScreenReader::Current()) {
        reader->OnPauseGesture.Remove(pauseToggleListener);
        reader->SetRunTakesPause(false);
    }
    pauseToggleRegistered = false;
}

// This and the next three accessors return components cached in Awake, so they hold only after it
// has run. Code that can do without one tests the pointer field instead.
earshot::EnemyManager& GameManager::EnemyManager() const {
    assert(enemyManager && "GameManager needs an EnemyManager on its own object");
    return *enemyManager;
}

earshot::Score& GameManager::Score() const {
    assert(score && "GameManager needs a Score on its own object");
    return *score;
}

earshot::Performance& GameManager::Performance() const {
    assert(performance && "GameManager needs a Performance on its own object");
    return *performance;
}

earshot::LevelManager& GameManager::LevelManager() const {
    assert(levelManager && "GameManager needs a LevelManager on its own object (disabled at scene start)");
    return *levelManager;
}

earshot::EndlessManager* GameManager::EndlessManager() const {
    // Looked up when asked: the scene set-up adds the director after the controller has woken.
    return GetComponent<earshot::EndlessManager>();
}

// The reference is weak and can become empty during the scene; ask HasPlayer first where a missing
// player is possible.
earshot::Player& GameManager::Player() const {
    assert(player.Get() && "GameManager has no player: configure it with SetPlayer in the scene");
    return *player.Get();
}

earshot::Commentator& GameManager::Commentator() const {
    assert(commentator.Get() && "GameManager has no commentator: configure it with SetCommentator in the scene");
    return *commentator.Get();
}

engine::Routine GameManager::StartSequence() {
    App::Audio().TransitionToMixerSnapshot(MixerSnapshot::IntroOutro, 0);
    ResumeReading();
    // A missing overlay counts as a finished intro, so a scene without one goes straight on to
    // play.
    co_await engine::WaitUntil([this] {
        auto* intro = introOverlay.Get();
        return !intro || intro->IntroFinished();
    });
    // Lost or ended during the intro (a test, a tool): nothing more to start.
    if (state != RunState::Intro) co_return;
    PauseReading();
    App::Audio().TransitionToMixerSnapshot(MixerSnapshot::Default, 1.5f);
    // The endless director joins here in endless runs (it sets the lives and queues the first
    // chunk); story runs start the level controller, which sets the lives and the spells and
    // queues the first waves.
    if (isEndlessMode) {
        if (auto* director = EndlessManager()) director->SetEnabled(true);
    } else if (levelManager) {
        levelManager->SetEnabled(true);
    }
    if (auto* u = ui.Get()) u->SetState(UIState::Gameplay);
    // Comes after the director is enabled because it starts spawning from the queue the director
    // fills. The level controller's wait for victory also requires InGameplay, which is false
    // until this call.
    BeginGameplay();
}

void GameManager::StartGameplay() {
    if (state != RunState::Intro) return;
    // Stopped before EndNow, since a finished intro is what the routine waits for; otherwise it
    // could wake up and go on with its own start.
    StopRoutine(startSequence);
    if (auto* intro = introOverlay.Get()) intro->EndNow();
    PauseReading();
    if (auto* u = ui.Get()) u->SetState(UIState::Gameplay);
    BeginGameplay();
}

// Both values are cast so that the division keeps its fraction: a game speed of half the maximum
// gives 0.5, where whole-number division would give 0.
float GameManager::PlaySpeed() const {
    if (isEndlessMode || !App::HasPreferences()) return 1.0f;
    return static_cast<float>(App::Preferences().GameSpeed()) / static_cast<float>(Preferences::GAME_SPEED_MAX);
}

void GameManager::BeginGameplay() {
    if (!Step(RunEvent::GameplayBegins)) return;
    if (const float speed = PlaySpeed(); speed != GetWorld().Time().TimeScale()) GetWorld().Time().SetTimeScale(speed);
    const auto& level = App::SelectedLevel();
    // Play cannot begin without a player, as Player() asserts one; the pause and end handlers do
    // tolerate its absence.
    earshot::Player& p = Player();
    p.Spellcaster().SetEnabled(true);
    // A story level's controller shuffles its own spells; an endless run's record may ask for it
    // too (a hat's rule), and nothing else would.
    if (isEndlessMode && level && level->ShuffleSpellOrder) p.Spellcaster().ShuffleSpellOrder();
    // Has to come before ChargeGaugeAtStart, which leaves a disabled gauge uncharged.
    if (level && level->EnableSuperSpell) p.SuperGauge().SetEnabled(true);
    EnemyManager().StartSpawningEnemiesFromQueue();
    if (level && level->StartWithSuperSpell) StartRoutine(ChargeGaugeAtStart(&p.SuperGauge()));
}

void GameManager::SayVoiceLine(const std::string& name) {
    if (auto* c = commentator.Get()) c->SayVoiceLine(name, true, 0);
    else GameTrace::VoiceLine(name);   // a field without a commentator (tests): the request is still seen
}

void GameManager::PauseToggle() {
    auto* intro = introOverlay.Get();
    // Without an overlay the gesture goes through, and the state table alone decides whether the
    // run may pause.
    if (intro && !intro->IntroFinished()) return;
    if (state == RunState::Paused) ResumeGame();
    else PauseGame();
}

void GameManager::AccessibilityModeChange(bool enabled) {
    (void)enabled;   // switched on or off, the player needs a moment with the reader
    if (!IsUnderWay(state)) return;
    // Needed although PauseGame does the same: when the run is already paused, PauseGame is
    // refused at its first line and never reaches its own call.
    ResumeReading();
    PauseGame();
}

void GameManager::PauseGame() {
    if (!Step(RunEvent::Pause)) return;
    auto& audio = App::Audio();
    audio.PlaySfx(sfx::Pause.name, 1);
    audio.PauseMusic(true);
    audio.TransitionToMixerSnapshot(MixerSnapshot::Pause, 1);
    // The earlier scale is not saved. ResumeGame asks PlaySpeed again, so a game speed changed
    // during the pause takes effect on resuming.
    GetWorld().Time().SetTimeScale(0);
    if (auto* p = player.Get()) p->Spellcaster().SetEnabled(false);
    if (auto* c = commentator.Get()) c->Pause();
    if (auto* u = ui.Get()) u->SetState(UIState::Pause);
    ResumeReading();
}

void GameManager::ResumeGame() {
    if (!Step(RunEvent::Resume)) return;
    auto& audio = App::Audio();
    audio.PlaySfx(sfx::Resume.name, 1);
    audio.PauseMusic(false);
    // The state is still Playing while the outro lines are spoken, so a pause can fall there;
    // resuming must then return to the outro mix, not the gameplay one.
    const bool outro = levelManager && levelManager->InOutro();
    audio.TransitionToMixerSnapshot(outro ? MixerSnapshot::IntroOutro : MixerSnapshot::Default, 0);
    GetWorld().Time().SetTimeScale(PlaySpeed());
    if (auto* p = player.Get()) p->Spellcaster().SetEnabled(true);
    if (auto* c = commentator.Get()) c->UnPause();
    if (auto* u = ui.Get()) u->SetState(UIState::Gameplay);
    PauseReading();
}

void GameManager::GameOver() {
    if (!Step(RunEvent::GameOver)) return;
    GetWorld().Time().SetTimeScale(0);
    auto& audio = App::Audio();
    audio.PlaySfx(sfx::GameOver.name, 1);
    audio.TransitionToMixerSnapshot(MixerSnapshot::Pause, 1);
    UnregisterPauseToggle();
    ResumeReading();
    // Deactivated rather than destroyed, because EndRun below still hands the player to the
    // report.
    if (auto* p = player.Get()) p->Object().SetActive(false);
    if (auto* u = ui.Get()) u->SetState(UIState::Dead);
    EndRun(RunResult::Lost);
}

void GameManager::EndGame() {
    // A paused run is resumed first to undo the pause of time, music and commentator. The story
    // branch below sets no time scale, so without this the scale would stay at 0.
    if (state == RunState::Paused) ResumeGame();
    if (!Step(isEndlessMode ? RunEvent::EndEndless : RunEvent::EndStory)) return;
    auto& audio = App::Audio();
    audio.TransitionToMixerSnapshot(MixerSnapshot::Pause, 1);
    UnregisterPauseToggle();
    if (auto* p = player.Get()) p->Object().SetActive(false);
    if (isEndlessMode) {
        audio.PlaySfx(sfx::EndlessOver.name, 1);
        GetWorld().Time().SetTimeScale(0);
        if (auto* u = ui.Get()) u->SetState(UIState::PostEndless);
        EndRun(RunResult::Lost);
    } else {
        if (auto* u = ui.Get()) u->SetState(UIState::PostGame);
        EndRun(RunResult::Won);
    }
}

bool GameManager::Step(RunEvent event) {
    const auto next = NextRunState(state, event);
    if (!next) return false;
    // The only assignment to the state after its initial value, so no transition can bypass the
    // table.
    state = *next;
    return true;
}

// Must agree with the results that GameOver and EndGame pass to EndRun, as Report uses this one
// once the run has ended.
RunResult GameManager::Result() const {
    switch (state) {
    case RunState::PostGame: return RunResult::Won;
    case RunState::Dead:
    case RunState::PostEndless: return RunResult::Lost;
    default: return RunResult::Quit;
    }
}

void GameManager::EndRun(RunResult how) {
    const auto& level = App::SelectedLevel();
    // A win is "victory" in either mode; a loss is "endless" in an endless run and "game_over" in
    // a story run.
    const char* name = how == RunResult::Won ? "victory" : (isEndlessMode ? "endless" : "game_over");
    // Points are traced only for endless runs, with -1 standing in for a story run. A practice
    // story win gives "victory", the level's index, -1 and true.
    GameTrace::RunEnded(name, level ? level->Index : 0, isEndlessMode ? score->Points() : -1,
                        App::PracticeRun() && !isEndlessMode);
    // The endless feats counted in the run may have earned a hat (story levels unlock theirs when
    // won, before the outro).
    if (isEndlessMode && App::HasHats()) App::Hats().CheckHatUnlocks();
    // Read once, so that the report's contents and its end carry the same moment.
    const double now = Time().GameTime();
    report.End(now, report.Compose(ReportSources(), how, now));
}

void GameManager::StartNextLevel() {
    if (!levelManager) return;
    auto next = levelManager->NextLevel();
    if (!next) return;
    // Selected before the switch, because the new scene's Awake reads the level from App.
    App::SetSelectedLevel(next);
    App::SceneSwitcher().SwitchToGameScene(*next);
}

void GameManager::Restart() {
    // An endless restart plays a new level generated from the last one; a story restart loads the
    // same level again.
    if (isEndlessMode)
        App::SetSelectedLevel(std::make_shared<const Level>(Level::GenerateEndlessLevelAfter(*App::SelectedLevel())));
    App::SceneSwitcher().SwitchToGameScene(*App::SelectedLevel());
}

void GameManager::BackToMenu() {
    auto& switcher = App::SceneSwitcher();
    switcher.SwitchToScene("Menu", {});
    // Runs once the menu has loaded, so the ambience lasts through the switch. It captures
    // nothing, because this controller may be gone with its scene by then.
    switcher.AddSceneLoadedAction([] {
        App::Audio().StopAmbience();
        App::Audio().TransitionToMixerSnapshot(MixerSnapshot::Default, 0);
    });
}

// Collected afresh for each report, since the player may have gone and the director can be added
// late; both may be null here.
RunReportRecorder::Sources GameManager::ReportSources() const {
    return {App::SelectedLevel().get(), isEndlessMode, score, player.Get(), performance, enemyManager,
            isEndlessMode ? EndlessManager() : nullptr};
}

RunReport GameManager::Report(RunResult resultIfRunning) const {
    return report.Compose(ReportSources(), RunEnded() ? Result() : resultIfRunning, Time().GameTime());
}

} // namespace earshot
