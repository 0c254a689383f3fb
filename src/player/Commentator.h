#pragma once
// The voice of the game scene. Lines are played one after another on the commentator's own audio
// source, never two at once: story scripts, the spawn queue and the intro ask for named lines, and
// the commentator itself praises good shooting and scolds bad hits now and then, by chance and by
// recent history. Others pace themselves on IsSpeaking (the intro and the outro wait for it).
//
// A forced line empties the queue and restarts playback, so it is heard from the next frame on and
// cuts off whatever was playing; IsSpeaking is false in between. Lines queue and play in game time,
// so a pause (time scale 0) holds a line and its wait together.
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/PerformanceAction.h"
#include "engine/events/Event.h"
#include "engine/scene/Component.h"
#include "player/RunContext.h"

namespace engine {
class AudioClip;
class AudioSource;
} // namespace engine

namespace earshot {

class Performance;

class Commentator : public engine::ComponentOf<Commentator> {
public:
    static constexpr float MIN_COMMENT_CHANCE = 0.15f;
    static constexpr float MAX_COMMENT_CHANCE = 0.6f;
    // Seconds between a hit and the praise or scolding it draws.
    static constexpr float COMMENT_DELAY = 0.5f;

    using Clip = std::shared_ptr<const engine::AudioClip>;

    Commentator() = default;
    // The run it comments on (its performance tracker and level), and its praise and scolding.
    Commentator(RunContextPtr run, std::vector<Clip> goodPerformance, std::vector<Clip> badPerformance)
        : run(std::move(run)), goodPerformance(std::move(goodPerformance)), badPerformance(std::move(badPerformance)) {}

    // The voice-line table. Unless set before the commentator wakes, it is every clip of the
    // resource folder "Voice Lines"; a second clip of the same name is an error in the content and
    // is left out (logged).
    void SetVoiceLines(const std::vector<Clip>& clips);
    bool HasVoiceLine(std::string_view name) const;
    // Decodes a named line now, without saying it, so that saying it later reads nothing from disk.
    // An unknown name does nothing. Call it once the commentator is awake.
    void PreloadVoiceLine(std::string_view name);

    // A named line. An unknown name does nothing (logged once). With no delay IsSpeaking is set at
    // once, so a caller can wait on it from the next frame.
    void SayVoiceLine(const std::string& name, bool forceSay, float delay);
    // A line given as a clip (the boss's remarks); IsSpeaking is left alone.
    void SayVoiceLine(Clip clip, bool forceSay, float delay);
    // Silences the current line and forgets the queue. Lines still waiting out a delay are added
    // when their delay ends.
    void Stop();
    void Pause();
    void UnPause();
    // Plays a clip at once, outside the queue, over whatever is playing.
    void PlayAudioClip(Clip clip);

    bool IsSpeaking() const { return isSpeaking; }

    // The state of the comment chances, for tests and the trace.
    int GoodHitChain() const { return goodHitChain; }
    int GoodCommentCooldown() const { return goodCommentCooldown; }
    float CommentChance() const { return commentChance; }
    size_t QueuedLines() const { return audioQueue.size(); }

    // Praise and scolding by chance; subscribed to the performance tracker while enabled.
    void HandlePerformanceAction(PerformanceAction action);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    RunContextPtr run;
    engine::Routine QueueAudio(Clip clip, bool forceSay, float delay);
    engine::Routine PlayQueuedAudio();
    void RestartPlayback();
    static const Clip& Pick(const std::vector<Clip>& clips);

    std::vector<Clip> goodPerformance;
    std::vector<Clip> badPerformance;
    engine::AudioSource* audioSource = nullptr;
    // A line's clip, or null until it is first said: then it is decoded from its file (the
    // folder holds every level's lines, and a run says only a few).
    struct VoiceLine {
        Clip clip;
        std::filesystem::path file;
        std::string folder = ENGLISH_FOLDER;
    };
    static constexpr const char* ENGLISH_FOLDER = "Voice Lines";
    std::string ownFolder;   // the player's language's lines, when it has a folder of them
    std::map<std::string, VoiceLine, std::less<>> voiceLines;
    bool voiceLinesSet = false;
    std::deque<Clip> audioQueue;
    engine::RoutineHandle playQueuedAudio;
    bool playbackStarted = false;
    int goodHitChain = 0;
    int goodCommentCooldown = 0;
    float commentChance = MIN_COMMENT_CHANCE;
    bool isSpeaking = false;
    engine::ListenerHandle performanceListener;
    engine::Weak<Performance> performanceSource;
    bool subscribed = false;
};

} // namespace earshot
