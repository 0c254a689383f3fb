#include "ui/menus/Options.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "audio/Audio.h"
#include "content/Preferences.h"
#include "engine/accessibility/ScreenReader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "ui/menus/PopUp.h"

namespace earshot {

namespace {
constexpr float kMutedTolerance = 1e-4f;
} // namespace

Options::Options(Parts p, Services s) : parts(std::move(p)), services(std::move(s)) {
    assert(services.preferences && services.audio && "Options needs the preferences and the audio service");
}

void Options::Awake() {
    // The sliders' handlers stay for the page's life (see SpeechRate); the buttons' too.
    if (auto* s = parts.speechRateSlider) s->OnValueChanged.Add([this](float) { SpeechRate(parts.speechRateSlider->NormalizedValue()); });
    if (auto* s = parts.musicVolumeSlider) s->OnValueChanged.Add([this](float) { MusicVolume(parts.musicVolumeSlider->NormalizedValue()); });
    if (auto* s = parts.effectsVolumeSlider) s->OnValueChanged.Add([this](float) { EffectsVolume(parts.effectsVolumeSlider->NormalizedValue()); });
    if (auto* s = parts.speechVolumeSlider) s->OnValueChanged.Add([this](float) { SpeechVolume(parts.speechVolumeSlider->NormalizedValue()); });
    if (auto* b = parts.resetProgressButton) b->OnClick.Add([this] {
        if (parts.resetConfirmPopUp) parts.resetConfirmPopUp->Show();
    });
    if (auto* b = parts.defaultSettingsButton) b->OnClick.Add([this] { DefaultSettings(); });
}

void Options::OnEnable() {
    Preferences& prefs = *services.preferences;
    open = false;
    if (!reopening) highContrastOnOpen = prefs.HighContrast();
    // 1. The switches show the stored settings; their handlers are not attached yet, so this writes
    // nothing back (and makes no switch sound).
    if (auto* t = parts.introductionToggle) t->SetIsOnWithoutNotify(prefs.ShowIntroduction());
    if (auto* t = parts.spellCueToggle) t->SetIsOnWithoutNotify(prefs.ShowSpellCue());
    if (auto* t = parts.narrowStereoFieldToggle) t->SetIsOnWithoutNotify(prefs.NarrowStereoField());
    if (auto* t = parts.monoToggle) t->SetIsOnWithoutNotify(prefs.MonoAudio());
    ShowLaneSounds();
    // The headphone switch shows what is heard: the stored choice, applied (so the default
    // settings bring stereo back at once), and off when its file cannot be read.
    const bool headphones = services.audio->SetHeadphones(prefs.Headphones(), prefs.HrtfFile()) && prefs.Headphones();
    if (auto* t = parts.headphonesToggle) t->SetIsOnWithoutNotify(headphones);
    Attach();
    auto* reader = engine::ScreenReader::Current();
    if (parts.speechRateSlider) {
        const int rate = reader ? reader->SpeechRate() : engine::ScreenReader::kDefaultRate;
        parts.speechRateSlider->SetNormalizedValue(std::clamp(rate / 100.0f, 0.0f, 1.0f));
        parts.speechRateSlider->SetInteractable(reader && reader->IsEnabled());
    }
    if (auto* s = parts.musicVolumeSlider) s->SetNormalizedValue(prefs.MusicVolume());
    if (auto* s = parts.effectsVolumeSlider) s->SetNormalizedValue(prefs.EffectsVolume());
    if (auto* s = parts.speechVolumeSlider) s->SetNormalizedValue(prefs.SpeechVolume());
    // Sliders already at the stored place raised nothing: apply what they stand for anyway.
    services.audio->SetMusicVolume(prefs.MusicVolume());
    services.audio->SetEffectsVolume(prefs.EffectsVolume());
    services.audio->SetSpeechVolume(prefs.SpeechVolume());
    services.audio->SetMono(prefs.MonoAudio());
    open = true;
}

void Options::Attach() {
    Preferences& prefs = *services.preferences;
    if (auto* t = parts.introductionToggle) introductionListener = t->OnValueChanged.Add([&prefs](bool on) { prefs.SetShowIntroduction(on); });
    if (auto* t = parts.spellCueToggle) spellCueListener = t->OnValueChanged.Add([&prefs](bool on) { prefs.SetShowSpellCue(on); });
    if (auto* t = parts.narrowStereoFieldToggle) narrowListener = t->OnValueChanged.Add([&prefs](bool on) { prefs.SetNarrowStereoField(on); });
    if (auto* t = parts.monoToggle) {
        Audio* audio = services.audio;
        monoListener = t->OnValueChanged.Add([this, &prefs, audio](bool on) {
            prefs.SetMonoAudio(on);
            audio->SetMono(on);
            ShowLaneSounds();
        });
    }
    if (auto* t = parts.laneSoundsToggle) {
        laneSoundsListener = t->OnValueChanged.Add([&prefs](bool on) {
            // Mono keeps the marks on whatever the switch says; the choice is for stereo.
            if (!prefs.MonoAudio()) prefs.SetLaneSounds(on);
        });
    }
    if (auto* t = parts.headphonesToggle) headphonesListener = t->OnValueChanged.Add([this](bool on) { ToggleHeadphones(on); });
    if (auto* reader = engine::ScreenReader::Current(); reader && !modeRegistered) {
        modeListener = reader->OnAccessibilityModeChanged.Add([this](bool enabled) {
            if (parts.speechRateSlider) parts.speechRateSlider->SetInteractable(enabled);
        });
        modeRegistered = true;
    }
}

void Options::Detach() {
    if (auto* t = parts.introductionToggle) t->OnValueChanged.Remove(introductionListener);
    if (auto* t = parts.spellCueToggle) t->OnValueChanged.Remove(spellCueListener);
    if (auto* t = parts.narrowStereoFieldToggle) t->OnValueChanged.Remove(narrowListener);
    if (auto* t = parts.monoToggle) t->OnValueChanged.Remove(monoListener);
    if (auto* t = parts.laneSoundsToggle) t->OnValueChanged.Remove(laneSoundsListener);
    if (auto* t = parts.headphonesToggle) t->OnValueChanged.Remove(headphonesListener);
    if (auto* reader = engine::ScreenReader::Current(); reader && modeRegistered) reader->OnAccessibilityModeChanged.Remove(modeListener);
    modeRegistered = false;
}

void Options::OnDisable() {
    open = false;
    Detach();
    services.preferences->SaveChanges();
    // Leaving with the music at 0: say so, once the page is gone (the pop-up is the menu's own).
    // The erase confirmation puts the page away too, but the player has not left it.
    const bool confirming = parts.resetConfirmPopUp && parts.resetConfirmPopUp->Object().ActiveSelf();
    const bool leaving = !reopening && !confirming && !Object().IsDestroyed();
    // Leaving with the other look chosen: the menu is built anew in it, back on this page with
    // the look's switch focused, so the player sees and hears where they are in the new look.
    if (leaving && services.reloadInNewLook && services.preferences->HighContrast() != highContrastOnOpen) {
        services.reloadInNewLook();
        return;
    }
    if (leaving && parts.musicMutedPopUp && std::fabs(services.preferences->MusicVolume()) < kMutedTolerance) {
        parts.musicMutedPopUp->Show();
    }
}

void Options::OnDestroy() { Detach(); }

void Options::ShowLaneSounds() {
    auto* t = parts.laneSoundsToggle;
    if (!t) return;
    const Preferences& prefs = *services.preferences;
    t->SetIsOnWithoutNotify(prefs.LaneMarks());
    t->SetInteractable(!prefs.MonoAudio());
}

void Options::ToggleHeadphones(bool on) {
    Preferences& prefs = *services.preferences;
    if (services.audio->SetHeadphones(on, prefs.HrtfFile())) {
        prefs.SetHeadphones(on);
        return;
    }
    // The file could not be read: the sound stays in stereo, and the switch says so.
    prefs.SetHeadphones(false);
    parts.headphonesToggle->SetIsOnWithoutNotify(false);
    if (auto* reader = engine::ScreenReader::Current(); reader && !parts.headphonesFailed.empty()) {
        reader->Speak(parts.headphonesFailed, {false, true, true});
    }
}

void Options::SpeechRate(float normalized) {
    const int rate = std::clamp(static_cast<int>(std::ceil(normalized * 100.0f - RATE_SLACK)), 1, 100);
    auto* reader = engine::ScreenReader::Current();
    if (!reader) return;
    const bool changed = rate != reader->SpeechRate();
    reader->SetSpeechRate(rate);
    services.preferences->SetSpeechRate(reader->SpeechRate());
    // A sample at the new pace, after the slider's own value is read.
    if (open && changed && !parts.rateSample.empty()) reader->Speak(parts.rateSample, {true, true, false});
}

void Options::MusicVolume(float normalized) {
    services.preferences->SetMusicVolume(normalized);
    services.audio->SetMusicVolume(services.preferences->MusicVolume());
}

void Options::EffectsVolume(float normalized) {
    services.preferences->SetEffectsVolume(normalized);
    services.audio->SetEffectsVolume(services.preferences->EffectsVolume());
}

void Options::SpeechVolume(float normalized) {
    services.preferences->SetSpeechVolume(normalized);
    services.audio->SetSpeechVolume(services.preferences->SpeechVolume());
}

void Options::ResetProgress() {
    services.preferences->ResetProgress();
    // Not interruptible: the rebuilt menu's first words wait until the player has heard it.
    if (auto* reader = engine::ScreenReader::Current(); reader && !parts.progressErased.empty()) {
        reader->Speak(parts.progressErased, {false, true, true});
    }
    if (services.reloadMenu) services.reloadMenu();
}

void Options::DefaultSettings() {
    services.preferences->DefaultSettings();
    // The page shows the reader's rate: the default one is handed to the reader first.
    if (auto* reader = engine::ScreenReader::Current()) reader->SetSpeechRate(services.preferences->SpeechRate());
    // Close and open the page: every control reads the restored settings, and a slider that moves
    // acts as a player's move would (the music is heard at its new volume at once).
    reopening = true;
    Object().SetActive(false);
    Object().SetActive(true);
    reopening = false;
}

} // namespace earshot
