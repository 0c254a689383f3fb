#pragma once
// The words and colours of the splash and the menu pages, from the data asset "data/menu". Every
// field has a default here, so a missing or broken file still gives a working menu (logged once).
#include <string>
#include <tuple>

#include "engine/json/JsonFields.h"

namespace earshot {

// Built by position in many places, as in PageText{title, ""}, so title must stay the first member
// and line the second.
struct PageText {
    std::string title;
    std::string line;   // said (and shown) after the title; may be empty

    static constexpr auto JsonFields() {
        using engine::json::Field;
        return std::tuple{Field{"title", &PageText::title}, Field{"line", &PageText::line}};
    }
};

// Filled by position too, in the order title, text, close. Leaving out the third value gives
// "Close".
struct PopUpText {
    std::string title;
    std::string text;
    std::string close = "Close";

    static constexpr auto JsonFields() {
        using engine::json::Field;
        using P = PopUpText;
        return std::tuple{Field{"title", &P::title}, Field{"text", &P::text}, Field{"close", &P::close}};
    }
};

struct SplashText {
    std::string title = "Earshot";
    std::string introduction = "Earshot. Press Enter, or tap the screen, to go on.";

    static constexpr auto JsonFields() {
        using engine::json::Field;
        return std::tuple{Field{"title", &SplashText::title}, Field{"introduction", &SplashText::introduction}};
    }
};

struct MenuTexts {
    // The colours stay strings here and are parsed by MenuWidgets, which has its own fallback for
    // a string it cannot read. The two sets agree and should be changed together: "#0E1424" is 14,
    // 20, 36 there.
    std::string background = "#0E1424";
    std::string textColor = "#F4F0E0";
    std::string popUpPanel = "#1E2A48";
    std::string back = "Back";
    SplashText splash;

    PageText main{"Main menu", ""};
    // The main menu's first control once a level has been tried: the furthest level, at once.
    std::string continueText = "Continue";
    std::string continueLabel = "Continue: {0}";   // {0} the level, as the level select names it
    std::string play = "Play", hats = "Hats", musicRoom = "Music Room", options = "Options",
                instructions = "Instructions", about = "About", credits = "Credits", quit = "Quit",
                soundGallery = "Sound gallery";

    PageText gameMode{"Game mode", ""};
    std::string story = "Story", endless = "Endless";
    // Said after a locked Endless button: {0} the name of the level whose win opens it.
    std::string endlessLocked = "Win {0} to open it.";
    // Said after the Endless button when no enemy could be read, so the challenge could never end.
    std::string endlessUnplayable = "No enemy could be read, so it cannot start.";

    PageText levelSelect{"Story", ""};
    // A level card's text: {0} name, {1} star glyphs (the card shows its stars as pictures).
    std::string levelText = "{0}";
    // The card's pictures of an earned and a missed star.
    std::string starPicture = "Star", missedStarPicture = "Star Empty";
    std::string highContrastMissedStarPicture = "Star Empty High Contrast";   // the low-vision look's
    std::string levelLabel = "{0}{1}, {2}";    // {0} "Level N: ", {1} name, {2} "K stars"
    std::string levelNumber = "Level {0}: ";   // a numbered level's prefix in levelLabel
    std::string levelStars = "{0} stars";      // the stars in levelLabel
    std::string totalStars = "{0} / {1}";
    std::string totalStarsLabel = "{0} of {1} stars";
    std::string practice = "Practice";
    // Shown and said in place of the star total when no story level could be read.
    std::string noLevels = "No story level could be read, so there is nothing to play.";

    PageText endlessPage{"Endless", ""};
    std::string beginEndless = "Begin";

    PageText hatsPage{"Hats", ""}, musicRoomPage{"Music Room", ""}, optionsPage{"Options", ""},
        instructionsPage{"Instructions", ""}, aboutPage{"About", ""}, creditsPage{"Credits", ""},
        soundGalleryPage{"Sound gallery", ""};

    // The empty text leaves a pop-up with a title and a button until the asset supplies the words.
    PopUpText storyFinished{"The story is finished", "", "Close"};
    PopUpText endlessUnlocked{"Endless mode is open", "", "Close"};

    static constexpr auto JsonFields() {
        using engine::json::Field;
        using M = MenuTexts;
        return std::tuple{Field{"background", &M::background},
                          Field{"textColor", &M::textColor},
                          Field{"popUpPanel", &M::popUpPanel},
                          Field{"back", &M::back},
                          Field{"splash", &M::splash},
                          Field{"main", &M::main},
                          Field{"continue", &M::continueText},
                          Field{"continueLabel", &M::continueLabel},
                          Field{"play", &M::play},
                          Field{"hats", &M::hats},
                          Field{"musicRoom", &M::musicRoom},
                          Field{"options", &M::options},
                          Field{"instructions", &M::instructions},
                          Field{"aboutButton", &M::about},
                          Field{"credits", &M::credits},
                          Field{"quit", &M::quit},
                          Field{"soundGallery", &M::soundGallery},
                          Field{"soundGalleryPage", &M::soundGalleryPage},
                          Field{"gameMode", &M::gameMode},
                          Field{"story", &M::story},
                          Field{"endless", &M::endless},
                          Field{"endlessLocked", &M::endlessLocked},
                          Field{"levelSelect", &M::levelSelect},
                          Field{"levelText", &M::levelText},
                          Field{"starPicture", &M::starPicture},
                          Field{"missedStarPicture", &M::missedStarPicture},
                          Field{"highContrastMissedStarPicture", &M::highContrastMissedStarPicture},
                          Field{"levelLabel", &M::levelLabel},
                          Field{"levelNumber", &M::levelNumber}, Field{"levelStars", &M::levelStars},
                          Field{"totalStars", &M::totalStars},
                          Field{"totalStarsLabel", &M::totalStarsLabel},
                          Field{"practice", &M::practice},
                          Field{"noLevels", &M::noLevels},
                          Field{"endlessUnplayable", &M::endlessUnplayable},
                          Field{"endlessPage", &M::endlessPage},
                          Field{"beginEndless", &M::beginEndless},
                          Field{"hatsPage", &M::hatsPage},
                          Field{"musicRoomPage", &M::musicRoomPage},
                          Field{"optionsPage", &M::optionsPage},
                          Field{"instructionsPage", &M::instructionsPage},
                          Field{"aboutPage", &M::aboutPage},
                          Field{"creditsPage", &M::creditsPage},
                          Field{"storyFinished", &M::storyFinished},
                          Field{"endlessUnlocked", &M::endlessUnlocked}};
    }

    // From "data/menu" of the global resources; a missing or broken file gives the defaults above.
    static MenuTexts Load();
};

} // namespace earshot
