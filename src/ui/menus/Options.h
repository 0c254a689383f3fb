#pragma once
// The options page: switches for the spoken introduction, the visual spell cue, the narrow stereo
// field, mono sound, lane sounds and headphones (3D sound); sliders for the music, the sound effects, speech and the speech rate; the
// erasing of all progress (after a confirmation) and the return to the default settings.
//
// Every control writes its setting the moment it changes, and what it changes is heard at once;
// the settings are made durable (flushed) when the page closes. Leaving the page with the music at
// 0 shows a pop-up that says the music is muted. The speech-rate slider can be used only while the
// screen reader is on, shows the reader's rate, keeps each new rate in the preferences (the start
// hands it to the reader) and says a sample sentence at it.
#include <functional>
#include <string>

#include "engine/events/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Weak.h"

namespace engine {
class Button;
class Slider;
class Toggle;
} // namespace engine

namespace earshot {

class Audio;
class Preferences;
class PopUp;

class Options : public engine::ComponentOf<Options> {
public:
    // Rates are whole numbers; a slider position read back from a rate may sit a hair above it.
    static constexpr float RATE_SLACK = 1e-4f;

    struct Parts {
        engine::Toggle* introductionToggle = nullptr;
        engine::Toggle* spellCueToggle = nullptr;
        engine::Toggle* narrowStereoFieldToggle = nullptr;
        engine::Toggle* monoToggle = nullptr;
        // The side lanes' marks in stereo too: shown on, and unavailable, while mono sound is on
        // (mono always marks the lanes); it keeps the player's own choice for stereo.
        engine::Toggle* laneSoundsToggle = nullptr;
        engine::Toggle* headphonesToggle = nullptr;
        engine::Slider* musicVolumeSlider = nullptr;
        engine::Slider* effectsVolumeSlider = nullptr;
        engine::Slider* speechVolumeSlider = nullptr;
        engine::Slider* speechRateSlider = nullptr;
        engine::Button* resetProgressButton = nullptr;
        engine::Button* defaultSettingsButton = nullptr;
        PopUp* musicMutedPopUp = nullptr;
        PopUp* resetConfirmPopUp = nullptr;
        std::string rateSample;   // said at a new speech rate
        // said when the headphone mode cannot start (the SOFA file is missing or broken)
        std::string headphonesFailed;
        std::string progressErased;   // said once progress is erased, before the menu is built anew
    };
    struct Services {
        Preferences* preferences = nullptr;
        Audio* audio = nullptr;
        // Loads the menu scene anew (after progress is erased).
        std::function<void()> reloadMenu;
        // Loads the menu scene anew in the other look, back on this page with the look's switch
        // focused.
        std::function<void()> reloadInNewLook;
    };

    Options(Parts parts, Services services);

    // Bound to the sliders (for the whole life of the page, so a position set when the page opens
    // acts as a player's move would).
    void SpeechRate(float normalized);
    void MusicVolume(float normalized);
    void EffectsVolume(float normalized);
    void SpeechVolume(float normalized);
    // The confirmation's "Erase": every bit of progress goes, and the menu is rebuilt.
    void ResetProgress();
    void DefaultSettings();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Attach();
    void Detach();

    Parts parts;
    Services services;
    bool open = false;        // the page's own set-up has run; changes now come from the player
    bool reopening = false;   // DefaultSettings closes and opens the page: no muted pop-up then
    bool highContrastOnOpen = false;   // the look the menu was built in, to build it anew when left changed
    void ToggleHeadphones(bool on);
    void ShowLaneSounds();

    engine::ListenerHandle introductionListener, spellCueListener, narrowListener, monoListener, modeListener;
    engine::ListenerHandle laneSoundsListener;
    engine::ListenerHandle headphonesListener;
    bool modeRegistered = false;
};

} // namespace earshot
