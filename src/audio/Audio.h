#pragma once
// The game's non-positional sound service: one player for short sound effects, one for music and
// one for ambience, and the four mixer snapshots. A long-lived service of the start-up object
// (App::Audio), so music and ambience go on across scene changes.
//
// Sounds are asked for by name. The sound effects are every clip of the resource folder "Sfx";
// music and ambience are the clips configured on the component. A name that its table does not
// hold, an index out of range or a missing player makes a call do nothing (a sound effect then
// has length 0, so callers that wait on it wait 0 seconds). Names are exact and case-sensitive.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "audio/MixerSnapshots.h"
#include "core/MixerSnapshot.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/MixerState.h"
#include "engine/scene/Component.h"
#include "engine/scene/Weak.h"

namespace engine {
class AssetPacks;
class Resources;
}

namespace engine {
class AudioSource;
class Resources;
} // namespace engine

namespace earshot {

// The service's three players (on the start-up object's children).
struct AudioPlayers {
    engine::AudioSource* sfx = nullptr;
    engine::AudioSource* music = nullptr;
    engine::AudioSource* ambience = nullptr;
};
// The mixer snapshot that stands for each of the game's four.
struct AudioSnapshots {
    engine::MixerSnapshotId defaultSnapshot = MixerSnapshotIdOf(MixerSnapshot::Default);
    engine::MixerSnapshotId pauseSnapshot = MixerSnapshotIdOf(MixerSnapshot::Pause);
    engine::MixerSnapshotId musicRoomSnapshot = MixerSnapshotIdOf(MixerSnapshot::MusicRoom);
    engine::MixerSnapshotId introOutroSnapshot = MixerSnapshotIdOf(MixerSnapshot::IntroOutro);
};

class Audio : public engine::ComponentOf<Audio> {
public:
    using Clip = std::shared_ptr<const engine::AudioClip>;

    using Players = AudioPlayers;
    using Snapshots = AudioSnapshots;

    // ostTrackCount: how many of the first music clips make the soundtrack the music room lists.
    // music: the full set, in the music room's order. The sound effects are loaded from the
    // resource folder "Sfx" of `sfxFolder` when the component wakes (the global resources when null).
    Audio(int ostTrackCount, std::vector<Clip> music, std::vector<Clip> ambience, Players players,
          Snapshots snapshots = {}, const engine::Resources* sfxFolder = nullptr);

    // Music and ambience that come in packs of their own (the browser downloads them): a track asked
    // for before its pack is in starts once it is in, unless another was asked for meanwhile. Play
    // never waits for one. Without this every clip is the one loaded at start.
    // packOf(folder, name): the pack that brings the clip, "" for one loaded at start; with an empty
    // folder, name is a file's path (the headphone mode's transfer functions).
    using PackOf = std::function<std::string(std::string_view folder, std::string_view name)>;
    void UseLateClips(engine::AssetPacks& assetPacks, PackOf packOf, const engine::Resources& resources) {
        packs = &assetPacks;
        packOfClip = std::move(packOf);
        lateResources = &resources;
    }

    const std::vector<Clip>& MusicTracks() const { return music; }
    int OstTrackCount() const { return ostTrackCount; }
    // The titles a player reads for music clips whose asset name is no title ("Level 1"), by clip
    // name. TrackTitle gives a clip's title, or its name when it has none; "" for no clip.
    void SetTrackTitles(std::map<std::string, std::string, std::less<>> titles) { trackTitles = std::move(titles); }
    std::string TrackTitle(const Clip& clip) const;
    std::string TrackTitle(std::string_view name) const;
    // Every configured track by name, in the configured order, whether it is in yet or still comes
    // in a pack (the music room lists them all; one that failed to load is left out); without a
    // list, the names of the loaded tracks.
    void SetTrackNames(std::vector<std::string> names) { trackNames = std::move(names); }
    std::vector<std::string> TrackNames() const;
    // The track is loaded (not still coming in a pack).
    bool HasTrack(std::string_view name) const { return Lookup(musicClips, name) != nullptr; }

    void TransitionToMixerSnapshot(MixerSnapshot snapshot, float duration);
    // The music player's volume becomes value squared, clamped to 0..1 (the slider's square law).
    void SetMusicVolume(float value);
    // The player's own volumes of the sound effects (effects and the world's positional sounds) and
    // of speech (the voice group: the screen reader's own synthesizer and the voice lines; the
    // platform's voice takes it directly), with the same square law, and mono sound. Each is heard
    // at once; without an audio system (some tests) they do nothing.
    void SetEffectsVolume(float value);
    void SetSpeechVolume(float value);
    void SetMono(bool mono);
    // Headphones (3D sound): the world's positional sounds rendered for two ears through the
    // SOFA file's head-related transfer functions; off, the stereo pan. Returns whether the mode
    // asked for is the one in use: a file that cannot be read keeps stereo (and is logged once).
    // Without an audio system (some tests) it does nothing and returns true.
    bool SetHeadphones(bool on, std::string_view sofaFile);
    // The same at start: the file is read on a thread of its own, and the mode changes once it is
    // read (a file that cannot be read keeps stereo, logged once), so the first frame never waits.
    // Headless (offline mixing, no player waiting) it is read at once, so every run sounds the same.
    void StartHeadphones(bool on, std::string_view sofaFile);
    // Restarts from the beginning, even the clip already playing. Unknown names leave the music be.
    void PlayMusic(std::string_view name);
    void PlayMusic(int index);
    void PauseMusic(bool paused);
    Clip GetCurrentMusicClip() const;
    void PlayAmbience(std::string_view name);
    void StopAmbience();
    // Plays once over whatever is sounding and returns the clip's length in seconds.
    float PlaySfx(const Clip& clip, float volumeScale);
    float PlaySfx(std::string_view name, float volumeScale);

    // The sound effect of that name, or null when the "Sfx" folder has none (for components that are
    // configured with a clip: pop-ups, button sounds).
    // A sound effect is decoded the first time it is asked for, so only those a run uses take memory.
    // One that came in a pack after the start is found on disk then.
    Clip GetSfx(std::string_view name) const;

    // Look-ups for tests and tools.
    bool HasSfx(std::string_view name) const { return sfxFiles.find(name) != sfxFiles.end(); }
    size_t SfxCount() const { return sfxFiles.size(); }
    engine::AudioSource* MusicPlayer() const { return musicAudioSource.Get(); }
    engine::AudioSource* AmbiencePlayer() const { return ambienceAudioSource.Get(); }
    engine::AudioSource* SfxPlayer() const { return sfxAudioSource.Get(); }

protected:
    void Awake() override;
    void Update() override;

private:
    using Table = std::map<std::string, Clip, std::less<>>;
    // Adds by name; a second clip of a name is a loading error (logged), and the first one stays.
    static void AddClips(Table& table, const std::vector<Clip>& clips, std::string_view what);
    static Clip Lookup(const Table& table, std::string_view name);
    void StartOn(engine::AudioSource& player, const Clip& clip);
    // A track of the folder not loaded yet: its pack asked for, and it is played once it is in.
    void AwaitLate(std::string_view folder, std::string_view name);

    engine::AssetPacks* packs = nullptr;
    PackOf packOfClip;
    const engine::Resources* lateResources = nullptr;
    struct LateClip {
        std::string folder, name, pack;
    };
    std::optional<LateClip> musicToCome, ambienceToCome;
    // The headphone mode, chosen while its file is still coming: switched on when it is in.
    std::optional<LateClip> headphonesToCome;
    bool AwaitHeadphones(bool on, std::string_view sofaFile);

    int ostTrackCount;
    std::map<std::string, std::string, std::less<>> trackTitles;
    std::vector<std::string> trackNames;
    std::vector<Clip> music;
    std::vector<Clip> ambience;
    engine::Weak<engine::AudioSource> sfxAudioSource, musicAudioSource, ambienceAudioSource;
    engine::MixerSnapshotId defaultSnapshot, pauseSnapshot, musicRoomSnapshot, introOutroSnapshot;
    const engine::Resources* sfxFolder;
    struct SfxFile {
        std::filesystem::path path;
        Clip clip;   // null until first asked for
    };
    mutable std::map<std::string, SfxFile, std::less<>> sfxFiles;
    Table musicClips, ambienceClips;
};

} // namespace earshot
