#include "game/LevelManager.h"

#include "audio/Audio.h"
#include "content/Level.h"
#include "content/Hats.h"
#include "content/Levels.h"
#include "content/Preferences.h"
#include "game/App.h"
#include "game/GameManager.h"
#include "core/MixerSnapshot.h"
#include "core/SoundNames.h"
#include "core/StarCategoryHelper.h"
#include "enemies/EnemyManager.h"
#include "engine/app/Trace.h"
#include "player/Commentator.h"
#include "player/Player.h"
#include "player/Score.h"
#include "player/Spellcaster.h"

namespace earshot {

void LevelManager::Awake() {
    level = App::SelectedLevel();
    assert(level && "the game scene needs App::SelectedLevel; set it before loading \"Game\"");
    nextLevel = App::HasLevels() ? App::Levels().GetNextLevel(level->Index) : nullptr;
}

void LevelManager::OnEnable() {
    // Enabled once per run, by the start sequence; a second enabling (never done by the game) must
    // not queue the waves twice.
    if (started) return;
    started = true;
    auto& game = *GameManager::Instance();
    auto& prefs = App::Preferences();
    if (!App::PracticeRun() && prefs.LevelsTriedProgress() < level->Index) {
        prefs.SetLevelsTriedProgress(level->Index);
        prefs.SaveChanges();
    }
    auto& player = game.Player();
    player.SetLives(level->PlayerLives);
    player.Spellcaster().SetAllowedSpells(!level->DisableEarthSpell, !level->DisableFireSpell,
                                          !level->DisableLightningSpell, !level->DisableWaterSpell,
                                          level->EnableSuperSpell);
    if (level->ShuffleSpellOrder) player.Spellcaster().ShuffleSpellOrder();
    game.EnemyManager().QueueEnemies(level->EnemySpawnData);
    StartRoutine(LevelDefeated());
}

bool LevelManager::StoreStarRatingIfBetter(const earshot::Level& level, int newRating) {
    auto& prefs = App::Preferences();
    const int stored = prefs.GetStarRatingInteger(level);
    const int newStars = StarCategoryHelper::CalculateStarCount(static_cast<StarCategory>(newRating));
    const int storedStars = StarCategoryHelper::CalculateStarCount(static_cast<StarCategory>(stored));
    // Equal star counts still replace the stored rating when the flags differ: two stars earned
    // another way overwrite the old two, while one star against two returns false.
    if (newRating == stored || newStars < storedStars) return false;
    prefs.SetStarRating(level, newRating);
    return true;
}

void LevelManager::StoreProgress() {
    if (App::PracticeRun()) return;   // practice keeps nothing: no stars, no progress
    auto& game = *GameManager::Instance();
    auto& prefs = App::Preferences();
    bool save = false;
    if (level->CanGetStars()) {
        game.Score().CalculateStarRating();
        const int rating = static_cast<int>(game.Score().StarRating());
        const bool stored = StoreStarRatingIfBetter(*level, rating);
        engine::Trace::Event("stars").Int("rating", rating).Bool("stored", stored).Write();
        save = true;
    }
    if (prefs.StoryModeProgress() < level->Index) {
        prefs.SetStoryModeProgress(level->Index);
        save = true;
    }
    if (save) prefs.SaveChanges();
    // A hat this level gives is the player's from now on: the outro may tell them to wear it.
    if (App::HasHats()) App::Hats().CheckHatUnlocks();
}

engine::Routine LevelManager::LevelDefeated() {
    co_await engine::WaitUntil([] {
        auto* game = GameManager::Instance();
        auto& enemies = game->EnemyManager();
        return enemies.AllEnemiesDefeated() && enemies.GetEnemyCount() == 0 && game->InGameplay();
    });
    // Stored before the first pause, so leaving during the outro does not lose the win.
    StoreProgress();
    co_await engine::WaitSeconds(timing.beforeOutro);

    // Every level has an outro list, even an empty one or one of empty entries (a level file may
    // write []): the outro mix and InOutro come in all the same, and the empty lines are skipped.
    inOutro = true;
    App::Audio().TransitionToMixerSnapshot(MixerSnapshot::IntroOutro, 0);
    for (const auto& line : level->OutroVoiceLines) {
        if (line.empty()) continue;
        auto& commentator = GameManager::Instance()->Commentator();
        commentator.SayVoiceLine(line, true, 0);
        // Gives the commentator a frame to take up the line; polling at once could find it idle,
        // and the next forced line would then displace this one.
        co_await engine::NextFrame{};
        co_await engine::WaitWhile([&commentator] { return commentator.IsSpeaking(); });
    }
    co_await engine::WaitSeconds(timing.afterOutro);
    App::Audio().PlaySfx(sfx::Victory.name, 1);
    // With the default timing the run ends 2 + 1 + 1.4 = 4.4 seconds after the win, plus the time
    // the outro lines take.
    co_await engine::WaitSeconds(timing.afterVictory);
    GameManager::Instance()->EndGame();
}

} // namespace earshot
