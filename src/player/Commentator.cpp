/*
 * Plays spoken lines one after another and adds praise or scolding in answer to hits. Named
 * requests are looked up in a table that Awake fills unless one was set before, and a line known
 * by its file is loaded when first needed. An accepted request runs as a routine of its own that
 * waits out the delay and then appends the clip to a shared queue; a single long-lived playback
 * routine takes clips from the front. Comments on hits join the same queue, while PlayAudioClip
 * goes round it.
 */
#include "player/Commentator.h"
#include "player/RunStatus.h"

#include "content/Level.h"
#include "core/GameTrace.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"
#include "engine/resources/Resources.h"
#include "player/Performance.h"

namespace earshot {

namespace {

// The files of a voice-line folder, listed once per process: every game scene has a commentator,
// and the lines do not change while the game runs.
const std::vector<engine::AssetEntry>& VoiceLineFiles(const std::string& folder) {
    // References into a std::map stay valid as other folders are added, so a returned list can
    // still be used after a second folder is listed.
    static std::map<std::string, std::vector<engine::AssetEntry>, std::less<>> listed;
    auto it = listed.find(folder);
    if (it == listed.end())
        it = listed.emplace(folder, engine::Resources::Global().List(folder, engine::AssetKind::Audio)).first;
    return it->second;
}

} // namespace

void Commentator::SetVoiceLines(const std::vector<Clip>& clips) {
    voiceLines.clear();
    // Set even when the list is empty, so that Awake does not fill the table from the folders.
    voiceLinesSet = true;
    for (auto& clip : clips) {
        if (!clip) continue;
        if (!voiceLines.emplace(clip->Name(), VoiceLine{clip, {}}).second) {
            engine::Log::Once(engine::LogLevel::Error,
                              "Voice Lines: two clips are named '" + clip->Name() + "'; the second is left out.");
        }
    }
}

bool Commentator::HasVoiceLine(std::string_view name) const { return voiceLines.find(name) != voiceLines.end(); }

void Commentator::PreloadVoiceLine(std::string_view name) {
    auto it = voiceLines.find(name);
    if (it != voiceLines.end() && !it->second.clip) it->second.clip = engine::Resources::LoadCachedClip(it->second.file);
}

void Commentator::Awake() {
    audioSource = GetComponent<engine::AudioSource>();
    assert(audioSource && "Commentator needs an AudioSource on its own object; add one in the scene builder");
    if (!voiceLinesSet) {
        voiceLinesSet = true;
        for (const auto& file : VoiceLineFiles(ENGLISH_FOLDER)) voiceLines.emplace(file.name, VoiceLine{nullptr, file.path});
        if (run && !run->voiceLineFolder.empty()) {
            ownFolder = run->voiceLineFolder;
            // Assignment replaces the English entry of the same name, where emplace would keep it.
            // Names absent from this folder keep their English file.
            for (const auto& file : VoiceLineFiles(ownFolder)) voiceLines[file.name] = VoiceLine{nullptr, file.path, ownFolder};
        }
    }
}

void Commentator::Start() {
    // A forced line or Stop may have started playback already; a restart here would abandon
    // whatever that routine is playing.
    if (!playbackStarted) RestartPlayback();
}

void Commentator::OnEnable() {
    if (!run || !run->performance || subscribed) return;
    performanceSource = run->performance;
    performanceListener =
        run->performance->OnPerformanceAction().Add([this](PerformanceAction a) { HandlePerformanceAction(a); });
    subscribed = true;
}

void Commentator::OnDisable() {
    if (!subscribed) return;
    // The tracker is held weakly because it may be gone by the time this component is disabled.
    if (auto* performance = performanceSource.Get()) performance->OnPerformanceAction().Remove(performanceListener);
    subscribed = false;
}

void Commentator::SayVoiceLine(const std::string& name, bool forceSay, float delay) {
    auto it = voiceLines.find(name);
    GameTrace::VoiceLine(name, it == voiceLines.end() ? std::string_view{} : std::string_view(it->second.folder));
    if (it == voiceLines.end()) {
        if (!name.empty()) {
            engine::Log::Once(engine::LogLevel::Warning,
                              "Voice line '" + name + "' is not in the folder Voice Lines; it is skipped.");
        }
        return;
    }
    VoiceLine& line = it->second;
    if (!ownFolder.empty() && line.folder != ownFolder) {
        engine::Log::Once(engine::LogLevel::Warning, "Voice line '" + name + "' is not in the folder " + ownFolder +
                                                         "; the English one is played.");
    }
    if (!line.clip) line.clip = engine::Resources::LoadCachedClip(line.file);
    if (!line.clip) return;   // a bad file, already logged
    // For a delayed line the flag is left to the playback routine, which raises it on taking the
    // clip.
    if (engine::Approximately(delay, 0.0f)) isSpeaking = true;
    StartRoutine(QueueAudio(line.clip, forceSay, delay));
}

void Commentator::SayVoiceLine(Clip clip, bool forceSay, float delay) {
    if (!clip) return;
    GameTrace::VoiceLine(clip->Name());
    StartRoutine(QueueAudio(std::move(clip), forceSay, delay));
}

void Commentator::Stop() {
    isSpeaking = false;
    audioQueue.clear();
    StopRoutine(playQueuedAudio);
    audioSource->Stop();
    // With no clip set, a later UnPause does nothing.
    audioSource->SetClip(nullptr);
    RestartPlayback();
}

void Commentator::Pause() {
    if (audioSource->IsPlaying()) audioSource->Pause();
}

void Commentator::UnPause() {
    if (audioSource->Clip()) audioSource->UnPause();
}

void Commentator::PlayAudioClip(Clip clip) {
    if (clip) audioSource->PlayOneShot(std::move(clip));
}

void Commentator::RestartPlayback() {
    StopRoutine(playQueuedAudio);
    playbackStarted = true;
    playQueuedAudio = StartRoutine(PlayQueuedAudio());
}

engine::Routine Commentator::QueueAudio(Clip clip, bool forceSay, float delay) {
    // The queue is emptied before the wait, so lines added during a forced line's delay survive
    // and play ahead of it.
    if (forceSay) {
        audioQueue.clear();
        RestartPlayback();
    }
    if (delay > 0) co_await engine::WaitSeconds(delay);
    audioQueue.push_back(std::move(clip));
}

engine::Routine Commentator::PlayQueuedAudio() {
    for (;;) {
        // No wait lies between the end of one clip and this check, so the flag stays up across
        // lines that follow directly.
        isSpeaking = true;
        if (audioQueue.empty()) {
            isSpeaking = false;
            co_await engine::NextFrame{};
            continue;
        }
        Clip clip = std::move(audioQueue.front());
        audioQueue.pop_front();
        audioSource->SetClip(clip);
        audioSource->Play();
        co_await engine::WaitSeconds(clip->Length());
        audioSource->SetClip(nullptr);
    }
}

// The list must not be empty; both callers check that first.
const Commentator::Clip& Commentator::Pick(const std::vector<Clip>& clips) {
    return clips[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))];
}

void Commentator::HandlePerformanceAction(PerformanceAction action) {
    // While the tea-bringing friend is on the field the commentator keeps quiet: the player is
    // listening for it, and no hit near it should be praised or scolded.
    if (run && run->run && run->run->FriendOnField()) return;
    const auto level = run ? run->level : nullptr;
    if (level && level->DisablePerformanceComments) return;

    switch (action) {
    case PerformanceAction::BadHit:
        // The chance is 0.15 + 0.45 * 0.33, about 0.30.
        if (!badPerformance.empty() && !isSpeaking &&
            engine::Random::Value() < engine::Lerp(MIN_COMMENT_CHANCE, MAX_COMMENT_CHANCE, 0.33f)) {
            SayVoiceLine(Pick(badPerformance), false, COMMENT_DELAY);
        }
        goodHitChain = 0;
        break;
    case PerformanceAction::GoodHit: {
        ++goodHitChain;
        // After praise the next two good hits lengthen the chain but make no roll and leave the
        // chance alone.
        if (goodCommentCooldown > 0) {
            --goodCommentCooldown;
            break;
        }
        if (engine::Random::Value() < commentChance) {
            // A successful roll that cannot be used keeps the chance as it stands, so the next
            // good hit rolls with the same odds.
            if (goodPerformance.empty() || isSpeaking || goodHitChain < 2) break;
            SayVoiceLine(Pick(goodPerformance), false, COMMENT_DELAY);
            goodCommentCooldown = 2;
            commentChance = MIN_COMMENT_CHANCE;
        } else {
            // Each failed roll closes a fifth of the gap to the maximum: 0.15, 0.24, 0.312 and so
            // on.
            commentChance += (MAX_COMMENT_CHANCE - commentChance) / 5;
        }
        break;
    }
    case PerformanceAction::MissedHit:
        break;
    }
}

} // namespace earshot
