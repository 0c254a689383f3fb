/*
 * Plays music, ambience and sound effects through three players, and sets the volumes, mono, the
 * headphone mode and the mixer snapshots. Music and ambience are found by name in tables filled in
 * Awake, while effects are loaded on first use. When a clip or the headphone file belongs to an
 * asset pack that is not in yet, the request waits in a slot, one each for music, ambience and
 * headphones, and Update carries it out when the pack is ready. The players and the audio system
 * are looked up at each use, and a call made without them makes no sound.
 */
#include "audio/Audio.h"

#include <filesystem>

#include <algorithm>

#include "core/GameTrace.h"
#include "engine/accessibility/ScreenReader.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/log/Log.h"
#include "engine/resources/AssetPacks.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"

namespace earshot {

// `sfxFolder` is kept as a bare pointer and used again in GetSfx, so the folder must outlive this
// object; null means the global resources. The name tables stay empty until Awake.
Audio::Audio(int ostTrackCount, std::vector<Clip> music, std::vector<Clip> ambience, Players players,
             Snapshots snapshots, const engine::Resources* sfxFolder)
    : ostTrackCount(ostTrackCount),
      music(std::move(music)),
      ambience(std::move(ambience)),
      sfxAudioSource(players.sfx),
      musicAudioSource(players.music),
      ambienceAudioSource(players.ambience),
      defaultSnapshot(snapshots.defaultSnapshot),
      pauseSnapshot(snapshots.pauseSnapshot),
      musicRoomSnapshot(snapshots.musicRoomSnapshot),
      introOutroSnapshot(snapshots.introOutroSnapshot),
      sfxFolder(sfxFolder) {
    // Each frame it looks whether a track, an ambience or the headphone file it waits for is in.
    ReceiveUpdates(true);
    // Null entries (a configured track that failed to load, already logged) are left out.
    std::erase(this->music, nullptr);
    // `this->` is needed: the bare name is the parameter, which has already been moved from.
    std::erase(this->ambience, nullptr);
}

void Audio::Awake() {
    const engine::Resources& resources = sfxFolder ? *sfxFolder : engine::Resources::Global();
    const auto sfx = resources.List("Sfx", engine::AssetKind::Audio);
    if (sfx.empty()) engine::Log::Once(engine::LogLevel::Warning, "No sound effects in the folder \"Sfx\" of " + resources.Root().string() + "; the game plays without them.");
    for (const auto& file : sfx) {
        // Only the path is noted here; the null clip means "not loaded yet" and GetSfx fills it
        // in. emplace leaves an existing entry alone, so the first file listed under a name wins.
        if (!sfxFiles.emplace(file.name, SfxFile{file.path, nullptr}).second) {
            engine::Log::Error("Two sound effect clips are named '" + file.name + "' (" + file.path.string() +
                               "); the first one is kept.");
        }
    }
    AddClips(musicClips, music, "music");
    AddClips(ambienceClips, ambience, "ambience");
    // The start-up scene defines the snapshots before it reads their file; a world built without it
    // gets them here, with their built-in values.
    if (auto* system = engine::AudioSystem::Of(GetWorld())) DefineMixerSnapshots(system->Mix());
}

// The clips must not be null, which the constructor has seen to. A clip whose name is taken stays
// in its list, so a music track like that can still be played by index but not by name.
void Audio::AddClips(Table& table, const std::vector<Clip>& clips, std::string_view what) {
    for (const auto& clip : clips) {
        if (!table.emplace(clip->Name(), clip).second) {
            engine::Log::Error("Two " + std::string(what) + " clips are named '" + clip->Name() + "' (" +
                               clip->Path().string() + "); the first one is kept.");
        }
    }
}

// Works as a cache although it is const. A name Awake did not see is looked for in the folder
// again and then noted in the table; an unknown name gives null and is not remembered, so the next
// call searches again.
Audio::Clip Audio::GetSfx(std::string_view name) const {
    auto it = sfxFiles.find(name);
    if (it == sfxFiles.end()) {
        const engine::Resources& resources = sfxFolder ? *sfxFolder : engine::Resources::Global();
        auto entry = resources.Find("Sfx", name, engine::AssetKind::Audio);
        if (!entry) return nullptr;
        it = sfxFiles.emplace(std::string(name), SfxFile{entry->path, nullptr}).first;
    }
    // If loading gives null, the entry stays empty and the next request for this name tries again.
    if (!it->second.clip) it->second.clip = engine::Resources::LoadCachedClip(it->second.path);
    return it->second.clip;
}

Audio::Clip Audio::Lookup(const Table& table, std::string_view name) {
    auto it = table.find(name);
    return it == table.end() ? nullptr : it->second;
}

namespace {
// Turns a setting into a gain: 0.5 gives 0.25, and anything above 1 counts as 1.
float SquareLaw(float value) {
    const float v = std::clamp(value, 0.0f, 1.0f);
    return v * v;
}
} // namespace

// One setting governs two mixer groups, Effects and World; both need the same trim to stay in
// balance.
void Audio::SetEffectsVolume(float value) {
    if (auto* system = engine::AudioSystem::Of(GetWorld())) {
        system->SetGroupTrim(engine::MixerGroup::Effects, SquareLaw(value));
        system->SetGroupTrim(engine::MixerGroup::World, SquareLaw(value));
    }
}

// Speech comes by two ways, the mixer's Voice group and the screen reader with its own volume.
// Each is set on its own, so one still follows the setting when the other is absent.
void Audio::SetSpeechVolume(float value) {
    if (auto* system = engine::AudioSystem::Of(GetWorld())) system->SetGroupTrim(engine::MixerGroup::Voice, SquareLaw(value));
    if (auto* reader = engine::ScreenReader::Current()) reader->SetSpeechVolume(SquareLaw(value));
}

void Audio::SetMono(bool mono) {
    if (auto* system = engine::AudioSystem::Of(GetWorld())) system->SetMono(mono);
}

// False comes only from UseHeadphones. True can also mean that there is no audio system or that
// the file is still on its way, so it does not prove that the headphone mode is on.
bool Audio::SetHeadphones(bool on, std::string_view sofaFile) {
    auto* system = engine::AudioSystem::Of(GetWorld());
    if (!system) return true;
    if (AwaitHeadphones(on, sofaFile)) return true;
    if (!on) {
        system->UseStereo();
        return true;
    }
    return system->UseHeadphones(std::filesystem::path(sofaFile));
}

// Returns true when it has taken the request over: stereo for now, and Update goes on from there.
// False tells the caller to switch at once, because the mode is off, the pack is in, or the file
// belongs to no pack.
bool Audio::AwaitHeadphones(bool on, std::string_view sofaFile) {
    // Each new request cancels the one waiting. Without this, switching on and then off again
    // would still end in headphone mode when the file arrived.
    headphonesToCome.reset();
    if (!packs || !packOfClip) return false;
    std::string pack = packOfClip("", sofaFile);
    if (pack.empty()) return false;
    // Asked for whether or not the mode is on, so that it is in by the time a player chooses it.
    packs->Request(pack);
    // A pack that has already failed is not Ready either, so it takes the slot too and Update logs
    // the failure.
    if (!on || packs->State(pack) == engine::PackState::Ready) return false;
    // Stereo until the file is in (a failure is logged when it is known).
    if (auto* system = engine::AudioSystem::Of(GetWorld())) system->UseStereo();
    headphonesToCome = LateClip{"", std::string(sofaFile), std::move(pack)};
    return true;
}

// Used for a file that has just arrived as well as for a start. It gives no result, and outside
// headless runs it leaves switching on to UseHeadphonesWhenRead.
void Audio::StartHeadphones(bool on, std::string_view sofaFile) {
    auto* system = engine::AudioSystem::Of(GetWorld());
    if (!system) return;
    // A headless run mixes offline, frame by frame as it is told: the mode is in place from the
    // first frame there, so the same run always sounds the same. No player waits on it.
    if (AwaitHeadphones(on, sofaFile)) return;
    if (!on || GetWorld().App().IsHeadless()) SetHeadphones(on, sofaFile);
    else system->UseHeadphonesWhenRead(std::filesystem::path(sofaFile));
}

// A value outside the four cases returns early, with nothing traced and the mix unchanged.
void Audio::TransitionToMixerSnapshot(MixerSnapshot snapshot, float duration) {
    engine::MixerSnapshotId id;
    switch (snapshot) {
    case MixerSnapshot::Default: id = defaultSnapshot; break;
    case MixerSnapshot::Pause: id = pauseSnapshot; break;
    case MixerSnapshot::MusicRoom: id = musicRoomSnapshot; break;
    case MixerSnapshot::IntroOutro: id = introOutroSnapshot; break;
    default: return;
    }
    // Comes before the audio system is looked up, so a world without one still reports the change.
    // The trace is given the duration as passed in, while the mixer gets at least 0.
    GameTrace::Snapshot(snapshot, duration);
    if (auto* system = engine::AudioSystem::Of(GetWorld())) system->TransitionToSnapshot(id, std::max(duration, 0.0f));
}

void Audio::SetMusicVolume(float value) {
    // Clamped before it is squared: a setting below 0 is silence, as the options slider shows it.
    if (auto* player = musicAudioSource.Get()) player->SetVolume(SquareLaw(value));
}

// The player is stopped between taking the clip and playing it, so Play starts from a stopped
// player whether it was playing, paused or idle.
void Audio::StartOn(engine::AudioSource& player, const Clip& clip) {
    player.SetClip(clip);
    player.Stop();
    player.Play();
}

// A name that is not in the table leaves the current music running; if a pack can bring the track,
// it is played when it arrives.
void Audio::PlayMusic(std::string_view name) {
    auto* player = musicAudioSource.Get();
    Clip clip = Lookup(musicClips, name);
    if (player && !clip) AwaitLate("Music", name);
    if (!player || !clip) return;
    // Drops a track still on its way, which would otherwise replace this one when its pack came
    // in.
    musicToCome.reset();
    StartOn(*player, clip);
    GameTrace::Music("play", clip->Name(), player->Volume());
}

// The index counts the tracks that have loaded: failed ones were left out and late ones are added
// at the end. An index out of range does nothing.
void Audio::PlayMusic(int index) {
    if (index < 0 || index >= static_cast<int>(music.size())) return;
    auto* player = musicAudioSource.Get();
    if (!player) return;
    musicToCome.reset();
    const Clip& clip = music[static_cast<size_t>(index)];
    StartOn(*player, clip);
    GameTrace::Music("play", clip->Name(), player->Volume());
}

void Audio::PauseMusic(bool paused) {
    auto* player = musicAudioSource.Get();
    if (!player) return;
    if (paused) player->Pause();
    else player->UnPause();
    // Before the first track the player may hold no clip; the trace then gets an empty name.
    const Clip& clip = player->Clip();
    GameTrace::Music(paused ? "pause" : "resume", clip ? clip->Name() : "", player->Volume());
}

// Does nothing without packs or for a name that no pack holds. Each slot keeps one request: after
// asking for A and then B, both packs have been requested but only B will play.
void Audio::AwaitLate(std::string_view folder, std::string_view name) {
    if (!packs || !lateResources || !packOfClip) return;
    std::string pack = packOfClip(folder, name);
    if (pack.empty()) return;
    packs->Request(pack);
    auto& slot = folder == "Music" ? musicToCome : ambienceToCome;
    slot = LateClip{std::string(folder), std::string(name), std::move(pack)};
}

void Audio::Update() {
    if (!packs) return;
    if (headphonesToCome && packs->State(headphonesToCome->pack) != engine::PackState::Loading) {
        // Moved to a local because StartHeadphones clears the slot before it uses the name; a view
        // of the name inside the slot would be left dangling.
        const LateClip late = std::move(*headphonesToCome);
        headphonesToCome.reset();
        if (packs->State(late.pack) == engine::PackState::Failed) {
            engine::Log::Once(engine::LogLevel::Warning, "The headphone mode's file could not be had (" + packs->Failure(late.pack) +
                                                             "); the sound stays in stereo.");
        } else {
            StartHeadphones(true, late.name);
        }
    }
    for (auto* slot : {&musicToCome, &ambienceToCome}) {
        if (!*slot) continue;
        const engine::PackState state = packs->State((*slot)->pack);
        if (state == engine::PackState::Loading) continue;
        const LateClip late = std::move(**slot);
        // Cleared before the outcome is known, so a failed pack or a clip that does not load is
        // handled once and not again each frame.
        slot->reset();
        if (state == engine::PackState::Failed) {
            engine::Log::Once(engine::LogLevel::Warning, "The " + late.folder + " clip '" + late.name + "' could not be had (" +
                                                             packs->Failure(late.pack) + "); the game goes on without it.");
            continue;
        }
        const bool isMusic = slot == &musicToCome;
        Table& table = isMusic ? musicClips : ambienceClips;
        // Loads only what the table lacks, so a track is not added to the list twice.
        if (!Lookup(table, late.name)) {
            Clip clip = lateResources->LoadAudioClip(late.folder, late.name);
            if (!clip) continue;
            (isMusic ? music : ambience).push_back(clip);
            table.emplace(clip->Name(), clip);
        }
        // Goes back through the ordinary play call, which now finds the clip in the table and
        // starts and traces it like any other.
        if (isMusic) PlayMusic(late.name);
        else PlayAmbience(late.name);
    }
}

std::string Audio::TrackTitle(const Clip& clip) const { return clip ? TrackTitle(clip->Name()) : std::string(); }

// A track without a title of its own is shown under its clip name.
std::string Audio::TrackTitle(std::string_view name) const {
    auto it = trackTitles.find(name);
    return it == trackTitles.end() ? std::string(name) : it->second;
}

// With no configured names, the loaded music is listed in its own order; otherwise the configured
// order is kept.
std::vector<std::string> Audio::TrackNames() const {
    std::vector<std::string> names;
    if (trackNames.empty()) {
        for (const auto& clip : music) names.push_back(clip->Name());
        return names;
    }
    // A track that failed to load (logged) is left out; one still coming is listed.
    for (const auto& name : trackNames) {
        if (HasTrack(name) || (packOfClip && !packOfClip("Music", name).empty())) names.push_back(name);
    }
    return names;
}

// Gives the clip the player holds without asking whether it is sounding; null when there is no
// player.
Audio::Clip Audio::GetCurrentMusicClip() const {
    auto* player = musicAudioSource.Get();
    return player ? player->Clip() : nullptr;
}

void Audio::PlayAmbience(std::string_view name) {
    auto* player = ambienceAudioSource.Get();
    Clip clip = Lookup(ambienceClips, name);
    if (player && !clip) AwaitLate("Ambience", name);
    if (!player || !clip) return;
    ambienceToCome.reset();
    StartOn(*player, clip);
    GameTrace::Ambience("play", clip->Name());
}

void Audio::StopAmbience() {
    // Done before the player is looked up, so an ambience still on its way cannot start after the
    // stop.
    ambienceToCome.reset();
    auto* player = ambienceAudioSource.Get();
    if (!player) return;
    player->Stop();
    const Clip& clip = player->Clip();
    GameTrace::Ambience("stop", clip ? clip->Name() : "");
}

// Returns the clip's length, or 0 when there was no player or no clip and so nothing was played.
float Audio::PlaySfx(const Clip& clip, float volumeScale) {
    auto* player = sfxAudioSource.Get();
    if (!player || !clip) return 0;
    player->PlayOneShot(clip, volumeScale);
    const auto length = static_cast<float>(clip->Length());
    GameTrace::Sfx(clip->Name(), volumeScale, length);
    return length;
}

float Audio::PlaySfx(std::string_view name, float volumeScale) {
    // An empty name means no sound; returning here spares GetSfx a search of the folder. An
    // unknown name also ends in 0, through the null clip.
    if (name.empty()) return 0;
    return PlaySfx(GetSfx(name), volumeScale);
}

} // namespace earshot
