#include "game/Autoplay.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/resources/ResourceData.h"
#include "content/Level.h"
#include "game/App.h"
#include "game/GameManager.h"
#include "audio/Audio.h"
#include "content/Preferences.h"
#include "core/GameTrace.h"
#include "core/LaneMarkNames.h"
#include "core/Names.h"
#include "engine/audio/AudioSystem.h"
#include "engine/log/Log.h"
#include "enemies/Boss.h"
#include "enemies/Elemental.h"
#include "enemies/Trickster.h"
#include "enemies/Zadavozir.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyManager.h"
#include "engine/app/Trace.h"
#include "engine/input/TouchScreen.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "player/HeadphoneLanes.h"
#include "player/Player.h"
#include "player/Spell.h"
#include "player/Spellcaster.h"
#include "player/SuperGauge.h"

namespace earshot {

namespace {

// The bot's own finger: no person can touch with it.
constexpr engine::TouchId kFinger{engine::TouchSource::Test, 4242};

float LaneLength(EnemyManager& enemies, Lane lane) {
    return (enemies.GetSpawnPosition(lane) - enemies.GetEndPosition(lane)).Length();
}

// What the ear-only bot learns from the enemy kinds: which loop carries which element, and what
// beats it (the tutorials teach that cycle). The rest of the templates file is not its business.
struct EnemySound {
    std::string name;
    std::string element;
    std::string mark;
    std::string loop;
    std::vector<std::string> weaknesses;
    // A kind's herald, heard once in the centre as it comes: the bot learns it so as not to take
    // it for a loop.
    std::string spawnSfx;
    // How many good hits the kind takes: a player learns that the heavy ones take more than one.
    int lives = 1;
    // What a hit on it and its death sound like: the answers to the bot's own spells.
    std::string goodHitSound;
    std::string badHitSound;
    std::vector<std::string> deathSound;
    // A boss's: what says its shield is down, the chains that bind it and its cry.
    struct BossSounds {
        std::vector<std::string> vulnerable;
        std::string binded;
        static constexpr auto JsonFields() {
            using engine::json::Field;
            return std::tuple{Field{"vulnerable", &BossSounds::vulnerable}, Field{"binded", &BossSounds::binded}};
        }
    } boss;
    static constexpr auto JsonFields() {
        using engine::json::Field;
        return std::tuple{Field{"name", &EnemySound::name}, Field{"boss", &EnemySound::boss}, Field{"mark", &EnemySound::mark}, Field{"element", &EnemySound::element}, Field{"loop", &EnemySound::loop},
                          Field{"weaknesses", &EnemySound::weaknesses}, Field{"spawnSfx", &EnemySound::spawnSfx},
                          Field{"lives", &EnemySound::lives}, Field{"goodHitSound", &EnemySound::goodHitSound},
                          Field{"badHitSound", &EnemySound::badHitSound}, Field{"deathSound", &EnemySound::deathSound}};
    }
};
struct EnemySoundsFile {
    std::vector<EnemySound> enemies;
    static constexpr auto JsonFields() { return std::tuple{engine::json::Field{"enemies", &EnemySoundsFile::enemies}}; }
};
// The bot's own spells' sounds: the choice, the cast, the flight down the lane and the strike.
struct SpellSound {
    std::string selectClip, spellReady, castClip, cancelClip, flightLoop, impactClip;
    static constexpr auto JsonFields() {
        using engine::json::Field;
        return std::tuple{Field{"selectClip", &SpellSound::selectClip}, Field{"spellReady", &SpellSound::spellReady},
                          Field{"castClip", &SpellSound::castClip}, Field{"cancelClip", &SpellSound::cancelClip},
                          Field{"flightLoop", &SpellSound::flightLoop}, Field{"impactClip", &SpellSound::impactClip}};
    }
};
struct SpellSoundsFile {
    std::vector<SpellSound> spells;
    static constexpr auto JsonFields() { return std::tuple{engine::json::Field{"spells", &SpellSoundsFile::spells}}; }
};
// Adds a clip's name once, skipping the empty ones.
void AddName(std::vector<std::string>& names, const std::string& name) {
    if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

// A marked kind's loop (a trickster's) is one more sound for the music and the voices to pass for,
// and only a few levels send one: it must stand out this much further than the common loops.
// Heard as readily as they are, Index 8 wasted 22.8 spells a run instead of 14.5.
constexpr float kMarkedKindStandOut = 1.25f;

// The four elements and the super spell's: a kind hurt by all of them is no elemental.
constexpr size_t kEveryElement = 5;

std::vector<float> MonoSamples(const engine::AudioClip& clip) {
    std::vector<float> mono(static_cast<size_t>(clip.Frames()), 0.0f);
    if (clip.IsStreamed()) return {};
    for (int c = 0; c < clip.Channels(); ++c) {
        const std::vector<float> data = clip.ChannelSamples(c);
        for (size_t i = 0; i < mono.size(); ++i) mono[i] += data[i] / static_cast<float>(clip.Channels());
    }
    return mono;
}

} // namespace

Autoplay::Settings Autoplay::Settings::Load() {
    auto loaded = engine::Resources::Global().LoadData<Settings>("data", "autoplay");
    return loaded ? *loaded : Settings{};
}

void Autoplay::StartListening() {
    ElementClassifier classifier;
    const EarFeatures hearing(engine::kMixRate);
    const auto sounds = engine::Resources::Global().LoadData<EnemySoundsFile>("templates", "enemies");
    std::vector<std::string> oneShots;   // the spawns' heralds, by name
    std::map<std::string, Element> announced;   // the element of the enemy a herald brings, if an elemental's
    const bool marks = App::Preferences().LaneMarks();
    // The plain loops learnt, for learning where their lanes sound through headphones.
    struct PlainLoop {
        size_t index;
        Element element;
        std::vector<float> mono;
    };
    std::vector<PlainLoop> plainLoops;
    std::vector<std::pair<std::string, Lane>> markedOneShots;   // sounds of its own that carry a lane's mark
    if (sounds && App::HasAudio()) {
        std::vector<std::string> learnt;   // loop clips, by name
        std::vector<std::string> openingNames;
        for (const auto& kind : sounds->enemies) {
            // The chains that bind a boss as its shield drops: its cry that follows is mostly above
            // what the ears take in, or speech like its other lines.
            AddName(openingNames, kind.boss.binded);
            if (!kind.boss.binded.empty()) bosses.push_back(kind.name);
            AddName(oneShots, kind.spawnSfx);
            AddName(oneShots, kind.goodHitSound);
            AddName(oneShots, kind.badHitSound);
            for (const auto& d : kind.deathSound) AddName(oneShots, d);
            // A marked kind (a trickster) sounds like its element with a mark of its own, which the
            // plain loop does not match: unlearnt, a trickster is never heard and walks up to the
            // player unanswered.
            const auto element = ElementFromName(kind.element);
            const int index = element ? ElementClassifier::IndexOf(*element) : -1;
            // A kind that every element hurts (a boss, the friend) is no elemental: its element
            // names no sound to learn, and its weaknesses would hide the elemental's.
            if (kind.weaknesses.size() >= kEveryElement) continue;
            if (index < 0) continue;
            if (!kind.spawnSfx.empty()) announced.emplace(kind.spawnSfx, *element);
            auto& weak = weaknessesByElement[static_cast<size_t>(index)];
            if (weak.empty()) {   // the first kind of an element (the elemental) says what beats it
                for (const auto& w : kind.weaknesses) {
                    if (auto e = ElementFromName(w)) weak.push_back(*e);
                }
            }
            // A boss's spells carry the elementals' own loops: a sound is learnt once.
            if (std::find(learnt.begin(), learnt.end(), kind.loop) != learnt.end()) continue;
            auto clip = App::Audio().GetSfx(kind.loop);
            if (!clip) continue;
            learnt.push_back(kind.loop);
            const size_t before = classifier.LoopCount();
            auto mono = MonoSamples(*clip);
            const float standOut = kind.mark.empty() ? 1.0f : kMarkedKindStandOut;
            classifier.LearnLoop(*element, hearing.DecimateLoop(mono), EarFeatures::kWindow, std::nullopt, standOut);
            // A trickster takes one good hit where it stands and jumps to another lane, heard there
            // as a new sound: in the lane it was heard in, one hit is all it takes.
            const int livesHere = kind.mark.empty() ? std::max(1, kind.lives) : 1;
            if (classifier.LoopCount() > before) {
                livesByLoop.push_back(livesHere);
                plainLoops.push_back({before, *element, std::move(mono)});
            }
            // The same kind on a side lane, as its lane's mark makes it sound. The player knows
            // whether the marks are on (mono sound or the "Lane sounds" switch); without them these
            // sounds are never played, and listening for them would only find phantoms.
            for (Lane side : {Lane::Left, Lane::Right}) {
                if (!marks) break;
                const std::string name = LaneMarkedName(kind.loop, side);
                auto marked = App::Audio().GetSfx(name);
                if (!marked) continue;
                learnt.push_back(name);
                const size_t count = classifier.LoopCount();
                classifier.LearnLoop(*element, hearing.DecimateLoop(MonoSamples(*marked)), EarFeatures::kWindow, side, standOut);
                if (classifier.LoopCount() > count) livesByLoop.push_back(livesHere);
            }
        }
        // A boss's shield is heard to drop where the boss stands: the one moment it can be struck.
        for (const auto& name : openingNames) {
            if (auto clip = App::Audio().GetSfx(name)) {
                classifier.LearnOpening(hearing.DecimateLoop(MonoSamples(*clip)), EarFeatures::kWindow);
            }
        }
        // Its own spells' sounds cover the enemies for a while after each cast; known, they are
        // told apart from the loops they resemble.
        if (const auto spells = engine::Resources::Global().LoadData<SpellSoundsFile>("templates", "spells")) {
            for (const auto& spell : spells->spells) {
                for (const auto* name : {&spell.selectClip, &spell.spellReady, &spell.castClip, &spell.cancelClip,
                                         &spell.flightLoop, &spell.impactClip}) {
                    AddName(oneShots, *name);
                }
                // A spell's flight on a side lane carries that lane's mark.
                if (marks && !spell.flightLoop.empty()) {
                    for (Lane side : {Lane::Left, Lane::Right}) markedOneShots.emplace_back(LaneMarkedName(spell.flightLoop, side), side);
                }
            }
        }
        // A spawn's whump can pass for a loop for a moment (the spawns sound in the centre, so a
        // phantom enemy stood in the middle lane); known as what they are, they no longer do.
        for (const auto& name : oneShots) {
            if (std::find(learnt.begin(), learnt.end(), name) != learnt.end()) continue;
            if (auto clip = App::Audio().GetSfx(name)) {
                const auto brings = announced.find(name);
                classifier.LearnOneShot(hearing.DecimateLoop(MonoSamples(*clip)), EarFeatures::kWindow,
                                        brings != announced.end() ? std::optional<Element>(brings->second) : std::nullopt);
            }
        }
    }
    for (const auto& [name, side] : markedOneShots) {
        if (auto clip = App::Audio().GetSfx(name)) {
            classifier.LearnOneShot(hearing.DecimateLoop(MonoSamples(*clip)), EarFeatures::kWindow, std::nullopt, side);
        }
    }
    if (!classifier.Ready()) {
        engine::Log::Once(engine::LogLevel::Warning,
                          "The ear-only bot found no enemy loop to learn from (templates/enemies and the Sfx clips); it hears nothing.");
    }
    EarListener::Settings heard;
    heard.reactionSeconds = settings.reactionSeconds;
    heard.listenEverySeconds = settings.earListenEverySeconds;
    heard.listensAlike = settings.earListensAlike;
    heard.guessSeed = guessSeed;
    // The player knows their own stereo setting, so the bot knows where the side lanes sound.
    heard.sideBalance = LaneEstimator::SideBalanceForPan(App::Preferences().GetStereoPanValue());
    auto* audio = engine::AudioSystem::Of(GetWorld());
    // Likewise whether they wear headphones: through the head's filters the lanes sound elsewhere,
    // and the bot learns where by playing each loop through them at each lane, as a player learns
    // the lanes in their own headphones.
    if (audio && audio->Headphones() && audio->Hrtf()) {
        const HeadphoneLanes headphones(*audio->Hrtf(), audio->GetBinauralSettings().panDegrees,
                                        App::Preferences().GetStereoPanValue());
        const LaneEstimator stereo(heard.sideBalance);
        heard.lanesByLoop.assign(classifier.LoopCount(), stereo.LaneBalances());
        for (const auto& loop : plainLoops) heard.lanesByLoop[loop.index] = headphones.Learn(loop.element, loop.mono);
        // The head delays the far ear: the ears are brought into step at each lane's delay before
        // they are summed. Each lane's delay is the middle one of those the loops were heard at.
        std::array<std::vector<float>, 3> lags;
        for (const auto& loop : plainLoops) {
            const auto byLane = headphones.RightEarLags(loop.mono);
            for (size_t lane = 0; lane < lags.size(); ++lane) lags[lane].push_back(byLane[lane]);
        }
        std::vector<float> delays;
        for (auto& byLoop : lags) {
            if (byLoop.empty()) continue;
            std::nth_element(byLoop.begin(), byLoop.begin() + static_cast<std::ptrdiff_t>(byLoop.size() / 2), byLoop.end());
            const float lag = byLoop[byLoop.size() / 2];
            if (std::find(delays.begin(), delays.end(), lag) == delays.end()) delays.push_back(lag);
        }
        classifier.SetEarDelays(std::move(delays));
    }
    ears = std::make_shared<EarListener>(heard, std::move(classifier), engine::kMixRate);
    if (audio) {
        audio->AddTap(*ears);
    } else {
        engine::Log::Once(engine::LogLevel::Warning, "The ear-only bot has no audio to listen to; it hears nothing.");
    }
}

void Autoplay::LookByEar(Spellcaster& caster) {
    const double now = Time().GameTime();
    while (!recentCasts.empty() && now - recentCasts.front().at > settings.spellFlightSeconds) recentCasts.pop_front();
    while (!castHistory.empty() && now - castHistory.front().at > kCastMemorySeconds) castHistory.pop_front();
    const auto& heard = ears->Known();
    // Each enemy heard is followed from the listen that first heard it: the spells sent down its
    // lane since then that fit it, and have had time to strike, are hits it has taken.
    auto same = [](const Followed& f, Element element, Lane lane) { return f.element == element && f.lane == lane; };
    std::vector<Followed> still;
    for (const auto& h : heard) {
        auto it = std::find_if(followed.begin(), followed.end(), [&](const Followed& f) { return same(f, h.element, h.lane); });
        Followed f = it != followed.end() ? *it : Followed{h.element, h.lane, now};
        const size_t loop = static_cast<size_t>(h.loop);
        f.lives = std::max(f.lives, loop < livesByLoop.size() ? livesByLoop[loop] : 1);
        f.lastHeard = now;
        if (std::none_of(still.begin(), still.end(), [&](const Followed& s) { return same(s, h.element, h.lane); })) still.push_back(f);
    }
    const size_t heardCount = still.size();
    for (const auto& f : followed) {
        if (now - f.lastHeard < kForgetSeconds &&
            std::none_of(still.begin(), still.end(), [&](const Followed& s) { return same(s, f.element, f.lane); })) {
            still.push_back(f);
        }
    }
    followed = std::move(still);
    for (size_t i = 0; i < followed.size(); ++i) {
        const Followed& f = followed[i];
        AutoplayEnemy e;
        e.lane = f.lane;
        // Louder is nearer: the order of loudness stands in for the order of arrival (the enemies
        // not heard just now come last).
        e.distance = static_cast<float>(i + 1) / static_cast<float>(followed.size() + 1);
        e.secondsToArrive = static_cast<float>(i);
        e.weaknesses = weaknessesByElement[static_cast<size_t>(ElementClassifier::IndexOf(f.element))];
        int struck = 0;
        for (const auto& c : castHistory) {
            if (c.lane == e.lane && c.at >= f.firstHeard && now - c.at > settings.spellFlightSeconds &&
                std::find(e.weaknesses.begin(), e.weaknesses.end(), c.element) != e.weaknesses.end()) {
                ++struck;
            }
        }
        if (i < heardCount) {
            // Still heard after its last hit should have landed: one more is needed, whatever the count.
            e.lives = std::max(1, f.lives - struck);
        } else {
            // Not heard for a moment, its own spells' sounds may cover it: it is there until the
            // hits it takes have had time to finish it, or it has been silent too long.
            e.lives = f.lives - struck;
            if (e.lives <= 0 || now - f.lastHeard > kHoldSeconds) continue;
        }
        view.enemies.push_back(std::move(e));
    }
    // A boss heard to drop its shield: any spell the level allows hurts it, the one in hand first.
    // A player who chose a duel knows a boss will come; elsewhere the chains are not listened for
    // (in the other levels a moment of the mix passed for them two or three times a run).
    const auto& level = App::SelectedLevel();
    if (level.get() != levelSeen) {
        levelSeen = level.get();
        duel = level && std::any_of(level->EnemySpawnData.begin(), level->EnemySpawnData.end(), [&](const auto& wave) {
                   return std::any_of(bosses.begin(), bosses.end(), [&](const std::string& boss) {
                       return std::find(wave.EnemiesToSpawn.begin(), wave.EnemiesToSpawn.end(), boss) != wave.EnemiesToSpawn.end();
                   });
               });
    }
    for (Lane lane : duel ? ears->OpeningsKnown() : std::vector<Lane>{}) {
        if (std::none_of(openings.begin(), openings.end(), [&](const Opening& o) { return o.lane == lane; })) {
            openings.push_back({lane, now});
            if (engine::Trace::Enabled()) engine::Trace::Event("autoplay_opening").Str("lane", GameTrace::Name(lane)).Write();
        }
    }
    std::erase_if(openings, [&](const Opening& o) {
        if (now - o.heardAt > kOpeningSeconds) return true;
        return std::any_of(castHistory.begin(), castHistory.end(), [&](const Cast& c) {
            return c.lane == o.lane && c.at >= o.heardAt && now - c.at > settings.spellFlightSeconds;
        });
    });
    for (const auto& o : openings) {
        AutoplayEnemy e;
        e.lane = o.lane;
        e.distance = 1;
        e.secondsToArrive = 0.5f;   // after an enemy about to arrive, before the rest
        if (!caster.ChoosingSpell()) e.weaknesses.push_back(lastChosen);
        for (Element w : ElementClassifier::kElements) {
            if (std::find(e.weaknesses.begin(), e.weaknesses.end(), w) == e.weaknesses.end()) e.weaknesses.push_back(w);
        }
        view.enemies.push_back(std::move(e));
    }
    view.throwAwayUnfit = true;
    // A spell just cast is taken to be on its way to the loudest enemy of its lane.
    for (const auto& c : recentCasts) view.spells.push_back({c.lane, c.element, 0.0f, 1});
}

void Autoplay::TraceHeard(const std::vector<EarListener::Heard>& heard) {
    // One line each time what the bot knows changes, so a trial can set it against the enemies the
    // game really sent (the bot never reads the trace back).
    if (!engine::Trace::Enabled()) return;
    nlohmann::json now = nlohmann::json::array();
    for (const auto& h : heard) now.push_back({std::string(ElementName(h.element)), GameTrace::Name(h.lane)});
    if (now == lastTracedHeard) return;
    lastTracedHeard = now;
    engine::Trace::Event("autoplay_heard").Json("enemies", now).Write();
}

void Autoplay::OnDestroy() {
    if (ears) {
        if (auto* audio = engine::AudioSystem::Of(GetWorld())) audio->RemoveTap(*ears);
    }
    if (auto* caster = castWatch.Get()) {
        caster->OnSpellCast().Remove(castListener);
        caster->OnSpellChosen().Remove(chosenListener);
    }
    if (fingerDown) {
        if (auto* touches = engine::TouchScreen::Current()) touches->Cancel(kFinger);
    }
}

void Autoplay::Look() {
    auto& game = *GameManager::Instance();
    auto& enemies = game.EnemyManager();
    auto& caster = game.Player().Spellcaster();
    if (castWatch.Get() != &caster) {
        castWatch = &caster;
        // Hearing its own cast and choice sounds: the bot remembers when it cast and what it chose.
        castListener = caster.OnSpellCast().Add([this](Element e, Lane l) {
            lastCastTime = Time().GameTime();
            if (mode == AutoplayMode::Ears) {
                recentCasts.push_back({l, e, lastCastTime});
                castHistory.push_back({l, e, lastCastTime});
            }
        });
        chosenListener = caster.OnSpellChosen().Add([this](Element e) { lastChosen = e; });
    }

    view = AutoplayView{};
    if (mode == AutoplayMode::Ears) {
        LookByEar(caster);
    } else if (auto* parent = enemies.EnemiesParent()) {
        for (auto* child : parent->Children()) {
            auto* enemy = child->GetComponent<Enemy>();
            if (!enemy || enemy->Lives() <= 0 || !child->ActiveInHierarchy()) continue;
            AutoplayEnemy e;
            e.lane = enemy->Lane();
            e.distance = enemy->Distance();
            e.lives = enemy->Lives();
            const float length = LaneLength(enemies, e.lane);
            const float toGo = std::max(0.0f, e.distance * length - enemy->StopDistance());
            e.secondsToArrive = enemy->Speed() > 0 ? toGo / enemy->Speed() : 1e6f;
            if (auto* elemental = child->GetComponent<Elemental>()) e.weaknesses = elemental->Weaknesses();
            // A player hears the friend's cheerful noises and a boss's shield (its cry says when it drops).
            e.friendly = child->GetComponent<Zadavozir>() != nullptr;
            if (auto* boss = child->GetComponent<Boss>()) e.strikable = boss->Vulnerable();
            // Its giggle gives a trickster away, and a player soon learns that a hit makes it jump.
            if (auto* trickster = child->GetComponent<Trickster>()) {
                e.hitsBeforeSwitch = std::max(1, trickster->DamageThreshold - trickster->DamageTaken());
            }
            view.enemies.push_back(std::move(e));
        }
    }
    for (auto* object : GetWorld().FindObjectsWithTag(Spell::TAG)) {
        if (mode == AutoplayMode::Ears) break;
        auto* spell = object->GetComponent<Spell>();
        if (!spell || spell->Stopped()) continue;
        const Lane lane = spell->Lane();
        const float length = LaneLength(enemies, lane);
        const float flown = (object->Position() - enemies.GetEndPosition(lane)).Length();
        view.spells.push_back({lane, spell->Element(), length > 0 ? flown / length : 0, spell->Damage()});
    }
    view.spellOrder = caster.SpellOrder();
    view.allowed = caster.AllowedElements();
    view.choosing = caster.ChoosingSpell();
    view.chosen = lastChosen;
    view.superModeOn = caster.SuperModeOn();
    auto& gauge = game.Player().SuperGauge();
    view.superReady = gauge.Enabled() && gauge.Ready();
    view.secondsSinceCast = Time().GameTime() - lastCastTime;
    view.castCooldown = Spellcaster::SPELLCAST_COOLDOWN;
    // A player feels how long a chosen spell has waited; it cancels itself after a set delay.
    if (!view.choosing) view.secondsUntilCancel = caster.GetSettings().autoCancelDelay - caster.SpellHeldSeconds();
}

void Autoplay::Update() {
    if (mode == AutoplayMode::Ears && !ears) StartListening();
    // The ears take in what was played since the last frame even while the bot's hands are busy.
    if (ears) TraceHeard(ears->Listen());
    auto* game = GameManager::Instance();
    if (!game) return;
    if (game->RunEnded()) {
        if (!quitting) {
            quitting = true;
            if (fingerDown) {
                engine::TouchScreen::Get().Cancel(kFinger);
                fingerDown = false;
            }
            StartRoutine(QuitAfterRun());
        }
        return;
    }
    if (gesture != Gesture::None) {
        StepGesture();
        return;
    }
    // The lift is seen by the recogniser in the next frame's input; deciding before then would
    // read the spellcaster's state from before the gesture.
    if (settleFrames > 0) {
        --settleFrames;
        return;
    }
    if (!game->InGameplay() || ThinkClock() < thinkUntil) return;
    Look();
    // The recogniser sees the lift moveFrames + 2 frames after the press.
    const double lead = (settings.moveFrames + 2) * Time().DeltaTime();
    StartGesture(AutoplayPlanner::Decide(view, lead));
}

double Autoplay::ThinkClock() const { return settings.thinkInRealTime ? Time().RealTime() : Time().GameTime(); }

void Autoplay::StartGesture(const AutoplayMove& move) {
    if (move.kind == AutoplayMoveKind::Wait) return;
    thinkUntil = ThinkClock() + settings.thinkSeconds;
    auto& touches = engine::TouchScreen::Get();
    const engine::Vec2 centre{touches.ScreenWidth() / 2, touches.ScreenHeight() / 2};
    touches.Press(kFinger, centre);
    fingerDown = true;
    gestureFrame = 0;
    gesture = move.kind == AutoplayMoveKind::Hold ? Gesture::Hold : Gesture::Swipe;
    direction = move.direction;
    engine::Trace::Event("autoplay")
        .Str("move", gesture == Gesture::Hold ? "hold" : "swipe")
        .Int("direction", static_cast<int>(direction))
        .Write();
}

void Autoplay::StepGesture() {
    auto& touches = engine::TouchScreen::Get();
    const float w = touches.ScreenWidth(), h = touches.ScreenHeight();
    const engine::Vec2 centre{w / 2, h / 2};
    ++gestureFrame;
    if (gesture == Gesture::Hold) {
        auto* game = GameManager::Instance();
        const bool started = game && game->Player().Spellcaster().SuperModeOn();
        // Lift once super mode has started, or give up when the press no longer can start it.
        if (started || !game || !game->InGameplay() || !game->Player().SuperGauge().Ready()) {
            touches.Release(kFinger, centre);
            fingerDown = false;
            gesture = Gesture::None;
            settleFrames = 1;
        }
        return;
    }
    engine::Vec2 step{0, 0};
    switch (direction) {
    case SwipeDirection::Up: step = {0, 1}; break;      // touch positions grow upward
    case SwipeDirection::Down: step = {0, -1}; break;
    case SwipeDirection::Left: step = {-1, 0}; break;
    case SwipeDirection::Right: step = {1, 0}; break;
    case SwipeDirection::None: break;
    }
    const float travel = settings.swipeFraction * h;
    const float t = std::min(1.0f, static_cast<float>(gestureFrame) / static_cast<float>(settings.moveFrames));
    const engine::Vec2 at{centre.x + step.x * travel * t, centre.y + step.y * travel * t};
    if (gestureFrame <= settings.moveFrames) {
        touches.Move(kFinger, at);
    } else {
        touches.Release(kFinger, at);
        fingerDown = false;
        gesture = Gesture::None;
        settleFrames = 1;
    }
}

engine::Routine Autoplay::QuitAfterRun() {
    co_await engine::WaitRealSeconds(settings.quitAfterRunSeconds);
    engine::Trace::Event("autoplay_quit").Write();
    GetWorld().App().Quit();
}

} // namespace earshot
