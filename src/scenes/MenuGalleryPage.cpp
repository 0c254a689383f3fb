// The sound gallery's page: a button per sound a player must know, in the order the story brings
// them in, each heard where it belongs and then explained. An entry is listed once the level that
// brings it in has been tried, and every entry once the story is finished.
#include "audio/Audio.h"
#include "content/Level.h"
#include "content/Levels.h"
#include "content/PackIndex.h"
#include "content/Preferences.h"
#include "core/Lane.h"
#include "core/LaneMarkNames.h"
#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "engine/app/Screen.h"
#include "engine/resources/AssetPacks.h"
#include "engine/resources/ResourceData.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/accessibility/UiFactory.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "scenes/MenuBuild.h"
#include "scenes/MenuTexts.h"
#include "scenes/MenuWidgets.h"
#include "scenes/SoundGalleryData.h"
#include "ui/menus/LoadingTexts.h"
#include "ui/menus/SoundGallery.h"

namespace earshot {

namespace {

constexpr float LIST_TOP = 140;

// The entry's clip, and a lane sound's marked clips when it has them (enemy loops and spell flights).
void FillClips(const Audio& audio, SoundGallery::Entry& entry) {
    entry.clip = audio.GetSfx(entry.sound);
    LaneLoops marked{entry.clip, audio.GetSfx(LaneMarkedName(entry.sound, Lane::Left)),
                     audio.GetSfx(LaneMarkedName(entry.sound, Lane::Right))};
    entry.marked = marked.left || marked.right ? marked : LaneLoops{};
}

// The entries a player with this progress has met, with their clips.
std::vector<SoundGallery::Entry> MetEntries(const MenuBuild& b, const SoundGalleryData& data) {
    const auto levels = b.levels.GetLevels();
    const bool finished = !levels.empty() && b.prefs.StoryModeProgress() >= levels.back()->Index;
    const int tried = b.prefs.LevelsTriedProgress();
    std::vector<SoundGallery::Entry> out;
    for (const auto& e : data.entries) {
        if (!finished && e.opensAt > tried) continue;
        auto lane = LaneFromName(e.lane);
        if (!lane) {
            engine::Log::Once(engine::LogLevel::Warning, "data/sound-gallery: '" + e.label + "' names the lane '" + e.lane +
                                                             "'; it is heard in the middle.");
        }
        SoundGallery::Entry entry{e.label, e.text, e.sound, nullptr, {}, lane.value_or(Lane::Middle), e.near ? 1.0f : data.farVolume};
        FillClips(b.audio, entry);
        out.push_back(std::move(entry));
    }
    return out;
}

// The packs that bring the entries' clips (the web build's later downloads), asked for as the page
// is built; an entry played before its pack is in says "Loading", and sounds once it is.
void FetchLateClips(MenuBuild& b, SoundGallery& gallery) {
    const auto& resources = engine::Resources::Global();
    const PackIndex packs = PackIndex::Load(resources);
    auto& assetPacks = engine::AssetPacks::Current();
    for (const auto& entry : gallery.Entries()) {
        if (entry.clip) continue;
        const std::string pack = packs.ForClip("Sfx", entry.sound);
        if (!pack.empty()) assetPacks.Request(pack);
    }
    const auto texts = resources.LoadData<LoadingTexts>("data", "scene-switching").value_or(LoadingTexts{});
    gallery.UseLateClips(
        [&audio = b.audio, packs, &assetPacks](SoundGallery::Entry& entry) {
            const std::string pack = packs.ForClip("Sfx", entry.sound);
            if (!pack.empty() && assetPacks.State(pack) == engine::PackState::Loading) return true;
            FillClips(audio, entry);
            return false;
        },
        texts.loading);
}

} // namespace

void BuildSoundGalleryPage(MenuBuild& b) {
    const SoundGalleryData data =
        engine::Resources::Global().LoadData<SoundGalleryData>("data", "sound-gallery").value_or(SoundGalleryData{});
    auto& page = NewPage(b, MenuPageId::SoundGallery, "Sound Gallery Page", b.texts.soundGalleryPage);
    const float bottom = static_cast<float>(engine::Screen::Height()) - MenuWidgets::ROW_HEIGHT - 60;
    auto& view = engine::UiFactory::MakeScrollView(b.world, page, "List", {0, LIST_TOP, 300, bottom - LIST_TOP});
    view.Object().GetComponent<engine::RectTransform>()->StretchWidth(MenuWidgets::SIDE_INSET / 2, MenuWidgets::SIDE_INSET / 2);
    auto& list = *view.Object().FindChild("Content");

    auto& speaker = b.world.CreateObject("Gallery Speaker", &page);
    auto& source = speaker.AddComponent<engine::AudioSource>();
    source.SetGroup(engine::MixerGroup::Effects);
    auto& gallery = page.AddComponent<SoundGallery>(source, b.prefs, MetEntries(b, data));
    FetchLateClips(b, gallery);
    engine::Button* first = nullptr;
    for (size_t i = 0; i < gallery.Entries().size(); ++i) {
        auto& button = b.ui.MakeButton(list, gallery.Entries()[i].label, [&gallery, i] { gallery.Play(i); });
        if (!first) first = &button;
    }
    auto& back = b.ui.BackButton(page, b.nav);
    Prefer(page, {first ? &first->Object() : &back.Object()});
}

} // namespace earshot
