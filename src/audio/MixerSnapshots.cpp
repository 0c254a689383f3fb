#include "audio/MixerSnapshots.h"

#include <cassert>

#include "core/GameTrace.h"

namespace earshot {

namespace {
constexpr MixerSnapshot kInOrder[] = {MixerSnapshot::Default, MixerSnapshot::Pause, MixerSnapshot::MusicRoom,
                                      MixerSnapshot::IntroOutro};
} // namespace

engine::SnapshotSettings BuiltInSnapshotValues(MixerSnapshot snapshot) {
    engine::SnapshotSettings s;
    using G = engine::MixerGroup;
    switch (snapshot) {
    case MixerSnapshot::Default:
        // Play: the enemies (World) and the game's own cues stay on top; music and ambience sit
        // under them so that an approaching enemy is never masked.
        s[G::Music] = {-6, 22000};
        s[G::Ambience] = {-4, 22000};
        break;
    case MixerSnapshot::Pause:
        // The world is dimmed and muffled, as if behind a door; menu cues and speech stay clear.
        s[G::Music] = {-9, 22000};
        s[G::Ambience] = {-14, 1200};
        s[G::World] = {-12, 800};
        break;
    case MixerSnapshot::MusicRoom:
        // The music is the point: it comes up to full, everything else steps far back.
        s[G::Music] = {0, 22000};
        s[G::Ambience] = {-30, 1200};
        s[G::World] = {-30, 800};
        s[G::Effects] = {-6, 22000};
        s[G::Voice] = {-6, 22000};
        break;
    case MixerSnapshot::IntroOutro:
        // The commentator tells the story: world, effects and music duck under the voice.
        s[G::Music] = {-12, 22000};
        s[G::Ambience] = {-10, 22000};
        s[G::World] = {-12, 3000};
        s[G::Effects] = {-10, 22000};
        break;
    }
    return s;
}

void DefineMixerSnapshots(engine::MixerState& mix) {
    for (MixerSnapshot snapshot : kInOrder) {
        [[maybe_unused]] const auto id = mix.DefineSnapshot(GameTrace::Name(snapshot), BuiltInSnapshotValues(snapshot));
        assert(id == MixerSnapshotIdOf(snapshot) &&
               "the game's snapshots come first on the mixer: call DefineMixerSnapshots before defining others");
    }
}

} // namespace earshot
