#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/Audio.h"
#include "audio/SoundNameCheck.h"
#include "content/Hats.h"
#include "content/Levels.h"
#include "content/PackIndex.h"
#include "content/Preferences.h"
#include "content/Unlocks.h"
#include "engine/resources/ResourceData.h"
#include "game/App.h"
#include "game/Controls.h"
#include "game/DDOL.h"
#include "game/Languages.h"
#include "engine/accessibility/ScreenReader.h"
#include "game/SaveFailureNotice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/log/Log.h"
#include "engine/render/Color.h"
#include "engine/resources/AssetPacks.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/OverlayGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCanvas.h"
#include "input/TouchInput.h"
#include "scenes/AudioSettings.h"
#include "scenes/KeysPageTexts.h"
#include "scenes/FaderSettings.h"
#include "scenes/Scenes.h"
#include "scenes/TouchInputSettings.h"
#include "ui/menus/Fader.h"
#include "ui/menus/SceneSwitcher.h"

namespace earshot {
namespace {

template <class T> T Settings(const engine::Resources& resources, std::string_view name) {
    return resources.LoadData<T>("data", name).value_or(T{});
}

// A full-screen panel over every other canvas; the switcher clones it into each scene.
engine::SceneObject& BuildFaderTemplate(engine::World& world, const FaderSettings& settings) {
    auto color = engine::ParseHtmlColor(settings.color);
    if (!color) engine::Log::Once(engine::LogLevel::Warning, "data/scene-switching: color '" + settings.color + "' is not an HTML colour; using black.");
    auto& templ = world.CreateTemplate("Fader");
    templ.AddComponent<engine::UiCanvas>(settings.sortOrder);
    templ.AddComponent<engine::RectTransform>().StretchToParent();
    templ.AddComponent<engine::Image>(color.value_or(engine::Color{0, 0, 0, 1}));
    templ.AddComponent<engine::OverlayGroup>(settings.initialAlpha);
    templ.AddComponent<Fader>(settings.fadeDuration);
    // The start-up scene goes at the first scene load; the template must stay for every later one.
    world.DontDestroyOnLoad(templ);
    return templ;
}

std::vector<Audio::Clip> LoadClips(const engine::Resources& resources, const PackIndex& packs,
                                   std::string_view folder, const std::vector<std::string>& names) {
    std::vector<Audio::Clip> clips;
    for (const auto& name : names) {
        // A clip that comes in a pack of its own is loaded when it is in (see Audio::UseLateClips).
        if (!packs.ForClip(folder, name).empty()) continue;
        // A missing or broken clip is logged by the loader and left out of the service's list.
        if (auto clip = resources.LoadAudioClip(folder, name)) clips.push_back(std::move(clip));
    }
    return clips;
}

engine::AudioSource& AddPlayer(engine::World& world, engine::SceneObject& parent, const char* name,
                               engine::MixerGroup group, bool loop, float volume) {
    auto& object = world.CreateObject(name, &parent);
    auto& player = object.AddComponent<engine::AudioSource>();
    player.SetGroup(group);
    player.SetLoop(loop);
    player.SetVolume(volume);
    return player;
}

} // namespace

// The start-up object: every long-lived service on one object that survives scene loads, with the
// registry App publishing them. Their configuration comes from the data assets under "data".
void BuildPreloadScene(engine::World& world, engine::Scene&) {
    // The language first: every service below loads its texts in it.
    auto& languages = Languages::Instance();
    languages.Start(engine::Resources::Global(), engine::ScreenReader::Get());
    languages.Choose(Languages::Pick(Preferences::Language(), languages.Available()));
    const auto& resources = engine::Resources::Global();
    const auto touch = Settings<TouchInputSettings>(resources, "touch-input");
    const auto fading = Settings<FaderSettings>(resources, "scene-switching");
    const auto sound = Settings<AudioSettings>(resources, "audio");

    engine::SceneObject& faderTemplate = BuildFaderTemplate(world, fading);
    // The mixer's four snapshots are part of this object's configuration (the engine's built-in
    // values stand when the file is missing).
    if (auto* mixer = engine::AudioSystem::Of(world)) {
        if (auto file = resources.Find("data", "mixer-snapshots", engine::AssetKind::Data)) mixer->Mix().LoadSnapshots(file->path);
    }

    auto& app = world.CreateObject("App");
    Audio::Players players;
    players.sfx = &AddPlayer(world, app, "Sfx Player", engine::MixerGroup::Effects, false, sound.sfxVolume);
    players.music = &AddPlayer(world, app, "Music Player", engine::MixerGroup::Music, sound.musicLoop, 1.0f);
    players.ambience = &AddPlayer(world, app, "Ambience Player", engine::MixerGroup::Ambience, sound.ambienceLoop,
                                  sound.ambienceVolume);

    app.AddComponent<TouchInput>(touch.tapDuration);
    app.AddComponent<Levels>();
    app.AddComponent<Hats>(Hats::LoadThresholds(resources));
    const PackIndex packs = PackIndex::Load(resources);
    app.AddComponent<SceneSwitcher>(&faderTemplate)
        .UsePacks(engine::AssetPacks::Current(), packs, [] { return Languages::Instance().Current(); });
    auto& audio = app.AddComponent<Audio>(sound.ostTrackCount, LoadClips(resources, packs, "Music", sound.music),
                                          LoadClips(resources, packs, "Ambience", sound.ambience), players);
    audio.UseLateClips(engine::AssetPacks::Current(),
                       [packs](std::string_view folder, std::string_view name) { return packs.ForClip(folder, name); },
                       resources);
    std::map<std::string, std::string, std::less<>> titles;
    for (const auto& t : sound.titles) {
        if (std::find(sound.music.begin(), sound.music.end(), t.music) == sound.music.end()) {
            engine::Log::Once(engine::LogLevel::Warning, "data/audio: the title '" + t.title + "' is for '" + t.music +
                                                             "', which is not in \"music\"; it is not used.");
            continue;
        }
        titles.emplace(t.music, t.title);
    }
    audio.SetTrackTitles(std::move(titles));
    ReportMissingSoundNames(resources);   // once per process: Log::Once drops the repeats
    auto& preferences = app.AddComponent<Preferences>(Preferences::LoadDefaults(resources));
    app.AddComponent<SaveFailureNotice>(preferences, Settings<SaveFailureNotice::Settings>(resources, "save-notice"));
    app.AddComponent<Unlocks>(Unlocks::LoadDefaultUnlock(resources));
    app.AddComponent<App>();
    app.AddComponent<Controls>(Settings<Controls::Settings>(resources, "controls"),
                               [keys = Settings<KeysPageTexts>(resources, "keys-page")](engine::KeyAction action) {
                                   return keys.NameOf(action);
                               });
    app.AddComponent<DDOL>();
}

} // namespace earshot
