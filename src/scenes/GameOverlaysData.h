/*
 * Pairs each overlay setting with a built-in value and with the JSON key that can replace it. The
 * member initialisers supply the values, and JsonFields tells the JSON code which key belongs to
 * which member. Load returns the struct by value, so a caller holds its own copy and changing it
 * does not affect others.
 */
#pragma once
// The in-game overlays' configuration (assets/data/game-overlays.json): label texts used as
// formats, the HUD's fade-in and spell cue, the pictures of the stars and faces, and the
// commentator's praise and scolding lines. Absent keys keep these values.
#include <string>
#include <tuple>
#include <vector>

#include "engine/json/JsonFields.h"
#include "scenes/SpellCueData.h"
#include "ui/game/HudReadoutTexts.h"
#include "ui/game/StarResultTexts.h"

namespace earshot {

struct GameOverlaysData {
    float fadeInDuration = 0.6f;
    // The number in braces says which argument goes there: with 3 lives this reads "Lives: 3". A
    // replacement text has to keep the placeholders whose values should still be shown.
    std::string livesFormat = "Lives: {0}";
    std::string scoreFormat = "Score {0}";
    // The 100 is part of the text and is not taken from the gauge's maxProgress in the combat
    // data. If that maximum changes, this text has to be changed by hand.
    std::string gaugeFormat = "{0} / 100";
    std::string gaugeLabel = "Super gauge";
    std::string holdHint = "Hold to activate";
    std::string skipIntro = "Skip intro";
    // For a level named "Cave" this gives "Cave. Press Enter to skip the intro."
    std::string skipIntroHint = "{0}. Press Enter to skip the intro.";   // {0} the level's name
    std::string pauseTitle = "Paused";
    std::string deadTitle = "You were defeated";
    std::string completedFormat = "{0} complete!";
    std::string completedAccessibleFormat = "Level complete: {0}";
    std::string starsAccessibleFormat = "{0} {1} earned";
    std::string practiceResult = "Practice run: no stars, and nothing is kept.";
    // Play alerts, said before anything else (PlayAlertSpeaker).
    std::string alertLifeLost = "Life lost. Lives: {0}";
    std::string alertBossVulnerable = "The shield is down!";
    std::string alertLaneCall;
    std::string endlessTitle = "The endless run is over";
    std::string endlessInfoFormat = "{0}\n\nEnemies defeated: {1}\nTime survived: {2} seconds";
    // Takes the same three arguments as endlessInfoFormat, but with sentences in place of line
    // breaks. For 12 enemies and 95 seconds it ends in "Enemies defeated: 12. Time survived: 95
    // seconds." A change to the arguments of one format must be made in the other as well.
    std::string endlessInfoAccessibleFormat = "{0} Enemies defeated: {1}. Time survived: {2} seconds.";
    std::string endlessScoreFormat = "Score: {0}";
    std::string resume = "Resume";
    std::string restart = "Restart";
    std::string nextLevel = "Next level";
    std::string backToMenu = "Back to menu";
    std::string starPicture = "Star";
    std::string emptyStarPicture = "Star Empty";
    // A full name of its own, not built from emptyStarPicture, so data that changes one picture
    // leaves the other as it was.
    std::string highContrastEmptyStarPicture = "Star Empty High Contrast";   // the low-vision look's
    std::vector<std::string> faces{"Zadavozir Smiling"};
    // Neither list of lines has built-in entries, so code that picks a line must be ready for an
    // empty list.
    std::vector<std::string> goodPerformance;
    std::vector<std::string> badPerformance;
    // This group and the two after it each take a single key here; what is inside them is defined
    // by their own types.
    SpellCueData spellCue;
    HudReadoutTexts readouts;
    StarResultTexts starResults;

    // The data asset, or the defaults above (logged once) when it is missing or broken.
    static GameOverlaysData Load();

    // Every member above has its entry here, in the order of declaration. A new member without an
    // entry still compiles, but the data cannot set it and it stays at its initial value. The
    // quoted key is what the data file uses, so renaming a member needs no change there as long as
    // the key stays the same.
    static constexpr auto JsonFields() {
        using engine::json::Field;
        using D = GameOverlaysData;
        // Each entry joins a key to a pointer to member, so the value's type follows from the
        // member: a number, a text, a list of texts or a nested group. A file holding only
        // "livesFormat" changes that one text and leaves the rest.
        return std::tuple{Field{"fadeInDuration", &D::fadeInDuration},
                          Field{"livesFormat", &D::livesFormat},
                          Field{"scoreFormat", &D::scoreFormat},
                          Field{"gaugeFormat", &D::gaugeFormat},
                          Field{"gaugeLabel", &D::gaugeLabel},
                          Field{"holdHint", &D::holdHint},
                          Field{"skipIntro", &D::skipIntro},
                          Field{"skipIntroHint", &D::skipIntroHint},
                          Field{"pauseTitle", &D::pauseTitle},
                          Field{"deadTitle", &D::deadTitle},
                          Field{"completedFormat", &D::completedFormat},
                          Field{"completedAccessibleFormat", &D::completedAccessibleFormat},
                          Field{"starsAccessibleFormat", &D::starsAccessibleFormat},
                          Field{"practiceResult", &D::practiceResult},
                          Field{"alertLifeLost", &D::alertLifeLost},
                          Field{"alertBossVulnerable", &D::alertBossVulnerable},
                          Field{"alertLaneCall", &D::alertLaneCall},
                          Field{"endlessTitle", &D::endlessTitle},
                          Field{"endlessInfoFormat", &D::endlessInfoFormat},
                          Field{"endlessInfoAccessibleFormat", &D::endlessInfoAccessibleFormat},
                          Field{"endlessScoreFormat", &D::endlessScoreFormat},
                          Field{"resume", &D::resume},
                          Field{"restart", &D::restart},
                          Field{"nextLevel", &D::nextLevel},
                          Field{"backToMenu", &D::backToMenu},
                          Field{"starPicture", &D::starPicture},
                          Field{"emptyStarPicture", &D::emptyStarPicture},
                          Field{"highContrastEmptyStarPicture", &D::highContrastEmptyStarPicture},
                          Field{"faces", &D::faces},
                          Field{"goodPerformance", &D::goodPerformance},
                          Field{"badPerformance", &D::badPerformance},
                          Field{"spellCue", &D::spellCue},
                          Field{"readouts", &D::readouts},
                          Field{"starResults", &D::starResults}};
    }
};

} // namespace earshot
