// The sound gallery's entries whose clips come in a pack: "Loading" while the pack is on its way,
// the sound once it is in; an entry with no clip and nothing coming says its text alone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/Preferences.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "support/ContentWorld.h"
#include "support/PlatformFixture.h"
#include "ui/menus/SoundGallery.h"

using earshot::SoundGallery;

TEST(SoundGallery, AnEntryWhoseClipIsComingSaysLoadingThenSoundsOnceItIsIn) {
    testing_support::PlatformFixture platform;
    testing_support::ContentWorld content({});
    const std::vector<float> samples(4800, 0.1f);
    const auto loop = engine::AudioClip::FromSamples("Water Tank Loop", samples, 1, 48000);
    auto& object = platform.world.CreateObject("Gallery");
    auto& source = object.AddComponent<engine::AudioSource>();
    std::vector<SoundGallery::Entry> entries = {
        {"Water tank", "Water tank. Beaten by lightning.", "Water Tank Loop", nullptr, {}, earshot::Lane::Left, 1.0f},
        {"Nothing", "Nothing here.", "Nope", nullptr, {}, earshot::Lane::Middle, 1.0f},
    };
    auto& gallery = object.AddComponent<SoundGallery>(source, *content.prefs, entries);
    bool arrived = false;
    int asked = 0;
    gallery.UseLateClips(
        [&](SoundGallery::Entry& entry) {
            ++asked;
            if (entry.sound != "Water Tank Loop") return false;   // nothing comes for it
            if (!arrived) return true;
            entry.clip = loop;
            return false;
        },
        "Cargando");
    platform.Frame();

    gallery.Play(0);
    platform.Frame();
    EXPECT_EQ(platform.voice->LastText(), "Cargando");
    EXPECT_EQ(source.Clip(), nullptr) << "nothing is played while the clip is coming";

    arrived = true;
    gallery.Play(0);
    platform.Frame();
    EXPECT_EQ(source.Clip(), loop);
    platform.Frame(static_cast<int>(SoundGallery::LONGEST_SECONDS * 60) + 30);
    EXPECT_EQ(platform.voice->LastText(), "Water tank. Beaten by lightning.");

    // Once in, the clip is kept: the gallery does not ask again.
    const int before = asked;
    gallery.Play(0);
    EXPECT_EQ(asked, before);

    gallery.Play(1);
    platform.Frame(5);
    EXPECT_EQ(platform.voice->LastText(), "Nothing here.");
}
