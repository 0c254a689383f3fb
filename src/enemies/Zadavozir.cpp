/*
 * Runs the friend from its first noise to its exit. Start hooks the enemy's death and arrival
 * events; Update counts down to the next delivery noise until the friend dies or arrives. Arrival
 * leads to GiveTea, which settles the lives and starts Depart; a death with no lives left goes on
 * through HandleDeath, which may end the run.
 */
#include "enemies/Zadavozir.h"

#include <cassert>
#include <sstream>
#include <string>

#include "content/Level.h"
#include "content/Preferences.h"
#include "core/CosmeticRandom.h"
#include "core/HatId.h"
#include "enemies/Enemy.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/time/FrameTime.h"
#include "player/Player.h"
#include "player/RunStatus.h"

namespace earshot {
namespace {
// Whole items are compared, so id 1 is not found in "12,3"; an empty list holds no hat.
bool HatUnlocked(const Preferences& prefs, int id) {
    std::stringstream list(prefs.UnlockedHats());
    for (std::string item; std::getline(list, item, ',');) {
        if (item == std::to_string(id)) return true;
    }
    return false;
}
} // namespace

void Zadavozir::Start() {
    enemy = GetComponent<Enemy>();
    assert(enemy && "Zadavozir needs an Enemy on the same object");
    deliveryNoiseDelay = settings.deliveryNoiseDelay;
    enemy->OnDeath().Add([this](Enemy& e) { HandleDeath(e); });
    enemy->OnDestinationReached().Add([this] { GiveTea(); });
}

void Zadavozir::Update() {
    if (!enemy || enemy->Lives() <= 0 || enemy->DestinationReached()) return;
    deliveryNoiseDelay -= Time().DeltaTime();
    if (deliveryNoiseDelay > 0) return;
    const int count = static_cast<int>(settings.teaDeliveryNoises.size());
    if (count == 0) return;
    // Starting at -1, it matches no noise, so the first draw may take any of them.
    int index = lastDeliveryNoiseIndex;
    if (count == 1) {
        // One noise cannot avoid itself; it repeats (the templates give several).
        engine::Log::Once(engine::LogLevel::Warning, "The friend has a single delivery noise; it repeats.");
        index = 0;
    } else {
        while (index == lastDeliveryNoiseIndex) index = CosmeticRandom::For(CosmeticDraw::Sounds).Range(0, count);
    }
    lastDeliveryNoiseIndex = index;
    const Clip& clip = settings.teaDeliveryNoises[static_cast<size_t>(index)];
    float length = 0;
    if (auto* source = enemy->AudioSource3D(); source && clip) {
        source->SetClip(clip);
        source->Play();
        length = static_cast<float>(clip->Length());
    }
    // The wait starts together with the noise, so its length is added: after a 1 s clip the next
    // comes about 1.33 to 1.8 s later.
    deliveryNoiseDelay = length + CosmeticRandom::For(CosmeticDraw::Sounds).Range(NOISE_GAP_MIN, NOISE_GAP_MAX);
}

void Zadavozir::GiveTea() {
    // The tea is handed over once, however often this is called.
    if (teaGiven) return;
    teaGiven = true;
    RunContext* run = settings.run.get();
    if (run && run->player) {
        // LivesGiven of -2 deals 2 damage.
        if (LivesGiven < 0) run->player->TakeDamage(-LivesGiven);
        else run->player->GiveLives(LivesGiven);
    }
    if (run && run->IsEndlessMode() && run->preferences)
        run->preferences->SetEndlessTeaReceived(run->preferences->EndlessTeaReceived() + 1);
    StartRoutine(Depart());
}

engine::Routine Zadavozir::Depart() {
    // The tea handed over, the friend goes home: removed without dying, so nothing is defeated.
    co_await engine::WaitSeconds(settings.departAfter);
    // A friend killed during the wait has no lives left and is left to its death.
    if (enemy->Lives() > 0) enemy->Die();
}

void Zadavozir::HandleDeath(Enemy& e) {
    if (e.Lives() > 0) return;
    if (auto* source = e.AudioSource3D()) source->SetClip(nullptr);
    RunContext* run = settings.run.get();
    if (!run || !run->level || run->level->Index != LOSING_LEVEL_INDEX || run->practice) return;
    const int hat = HatNumber(HatId::HatOfRegret);
    if (run->preferences && !HatUnlocked(*run->preferences, hat)) run->preferences->UnlockHat(hat);
    if (run->run) run->run->GameOver();
}

} // namespace earshot
