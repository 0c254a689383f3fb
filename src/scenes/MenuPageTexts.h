/*
 * Keeps the words of the options, endless, hats, music and reading pages together in one plain
 * object. Load fills it from the asset through the key table in JsonFields, or returns a
 * default-built object when nothing could be read. BuildMenuScene calls Load once for each menu it
 * builds and hands the result to the page builders inside MenuBuild.
 */
#pragma once
// The words of the menu's settings and reading pages, from the data asset "data/menu-pages". Every
// field has a default, so a missing or broken file still gives working pages.
#include <string>
#include <tuple>

#include "engine/json/JsonFields.h"
#include "scenes/MenuTexts.h"

namespace earshot {

// A new text takes two entries, a member with its default and a Field in JsonFields; without the
// Field it would keep its default whatever the asset says. {0} and {1} mark where values go, so a
// reworded text must keep them: "{0} of {1} hats unlocked" with 3 and 12 reads "3 of 12 hats
// unlocked".
struct MenuPageTexts {
    // Options
    std::string introduction = "Spoken introduction", spellCue = "Visual spell cue", narrowStereo = "Narrow stereo field",
                mono = "Mono sound", laneMarks = "Lane sounds", headphones = "Headphones (3D sound)",
                headphonesFailed = "The 3D sound file could not be read. The sound stays in stereo.", musicVolume = "Music volume", effectsVolume = "Sound effects volume",
                speechVolume = "Speech volume", speechRate = "Speech rate", rateSample = "This is how fast I speak.",
                resetProgress = "Erase all progress", defaultSettings = "Default settings",
                shortAnnouncements = "Short announcements", gameSpeed = "Game speed",
                highContrast = "High contrast", reduceMotion = "Reduce motion";
    // The Language control: {0} the chosen language's name in itself ("Language: English").
    std::string language = "Language: {0}";
    // The parts are the title, the text and the word on the closing button, in that order; here
    // closing means cancelling.
    PopUpText resetConfirm{"Erase all progress?", "Stars, levels, hats and the high score are lost.", "Cancel"};
    // BuildPopUp takes a second button's word apart from the PopUpText, so such a word is a string
    // of its own.
    std::string erase = "Erase", progressErased = "All progress erased.";
    PopUpText musicMuted{"The music is muted", "The music volume is at zero. Raise it in the options to hear the music.", "Close"};
    // Endless
    std::string hiScore = "High score: {0}";
    // The middle part, the text itself, stays empty unless the asset supplies it.
    PopUpText endlessExplained{"The endless challenge", "", "Close"};
    PopUpText spoiler{"Before you begin", "", "Close"};
    // Hats
    std::string hatsUnlocked = "{0} of {1} hats unlocked", changeHat = "Change hat";
    // Music room
    std::string nowPlaying = "Now playing: {0}", tracksUnlocked = "{0} of {1} tracks", trackText = "{0}   {1}",
                trackLabel = "{0}, {1}";
    PopUpText volume{"Music at full volume", "", "Close"};
    PopUpText lockedTracks{"More music to come", "", "Close"};
    // Reading pages
    std::string showMore = "Show more", showPrevious = "Previous", version = "Version {0}";
    std::string versionSpoken = "Version: {0}";   // what the screen reader says of the version label

    static constexpr auto JsonFields() {
        using engine::json::Field;
        using T = MenuPageTexts;
        // A tuple and not an array, since a Field's type follows its member and strings are mixed
        // with PopUpTexts. The quoted names are the asset's keys: changing one here cuts existing
        // data off from its member, which then keeps its default.
        return std::tuple{Field{"introduction", &T::introduction}, Field{"spellCue", &T::spellCue},
                          Field{"highContrast", &T::highContrast}, Field{"reduceMotion", &T::reduceMotion},
                          Field{"narrowStereo", &T::narrowStereo}, Field{"mono", &T::mono},
                          Field{"laneMarks", &T::laneMarks},
                          Field{"headphones", &T::headphones}, Field{"headphonesFailed", &T::headphonesFailed},
                          Field{"musicVolume", &T::musicVolume}, Field{"effectsVolume", &T::effectsVolume},
                          Field{"speechVolume", &T::speechVolume}, Field{"speechRate", &T::speechRate},
                          Field{"rateSample", &T::rateSample}, Field{"resetProgress", &T::resetProgress},
                          Field{"progressErased", &T::progressErased},
                          Field{"defaultSettings", &T::defaultSettings}, Field{"resetConfirm", &T::resetConfirm},
                          Field{"shortAnnouncements", &T::shortAnnouncements}, Field{"gameSpeed", &T::gameSpeed},
                          Field{"erase", &T::erase}, Field{"musicMuted", &T::musicMuted},
                          Field{"hiScore", &T::hiScore}, Field{"endlessExplained", &T::endlessExplained},
                          Field{"spoiler", &T::spoiler}, Field{"hatsUnlocked", &T::hatsUnlocked},
                          Field{"changeHat", &T::changeHat}, Field{"nowPlaying", &T::nowPlaying},
                          Field{"tracksUnlocked", &T::tracksUnlocked}, Field{"trackText", &T::trackText},
                          Field{"trackLabel", &T::trackLabel}, Field{"volume", &T::volume},
                          Field{"lockedTracks", &T::lockedTracks}, Field{"showMore", &T::showMore},
                          Field{"showPrevious", &T::showPrevious},
                          Field{"version", &T::version}, Field{"versionSpoken", &T::versionSpoken},
                          Field{"language", &T::language}};
    }

    // Reads at each call and keeps no copy, so a menu built anew gets its words afresh.
    static MenuPageTexts Load();
};

} // namespace earshot
