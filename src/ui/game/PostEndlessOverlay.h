#pragma once
// Closes an endless run: a closing line drawn at random, the enemies defeated, the seconds
// survived and the score, marked as a new high score when it is one. The overlay's object also
// carries the hand-over to the screen reader (ReadOnShow), which reads it from the top.
//
// Texts shown and texts spoken are separate: the info label's visible and accessible texts are
// both formats ({0} the closing line, {1} the enemies defeated, {2} the seconds), and so is the
// score label's ({0} the score). On screen the score is grouped in threes ("1 234 567"); spoken,
// numbers use the screen reader's locale. A new high score puts "New Hi-" in front of the score's
// format, which is written so that it reads on ("Score: {0}" becomes "New Hi-Score: {0}").
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "player/RunContext.h"

namespace engine {
class Label;
} // namespace engine

namespace earshot {

class EndlessOutcome;
class EnemyManager;

class PostEndlessOverlay : public engine::ComponentOf<PostEndlessOverlay> {
public:
    static constexpr const char* DEFAULT_LINE = "You were overwhelmed by the evil Distortions.";
    static constexpr const char* NEW_HIGH_SCORE_PREFIX = "New Hi-";

    struct Parts {
        engine::Label* infoText = nullptr;    // with an AccessibleElement; formats {0} line, {1} enemies, {2} seconds
        engine::Label* scoreText = nullptr;   // with an AccessibleElement; format {0} score
        std::optional<std::string> endlessLines;   // the text "Endless Lines": one closing line per line
        const EndlessOutcome* outcome = nullptr;   // the run's director: seconds survived, new high score
        const EnemyManager* enemies = nullptr;     // enemies defeated
        RunContextPtr run;                          // the score
    };

    PostEndlessOverlay() = default;
    explicit PostEndlessOverlay(Parts parts) : parts(std::move(parts)) {}

    // The closing lines of a text: its lines (a line feed ends one; a carriage return before it is
    // dropped), blank ones left out; the built-in line when none is left.
    static std::vector<std::string> ClosingLines(const std::optional<std::string>& text);

    const std::vector<std::string>& EndlessLines() const { return endlessLines; }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    Parts parts;
    std::vector<std::string> endlessLines;
    std::string infoTextFormat;
    std::string infoTextAccessibleFormat;
    std::string scoreTextFormat;
};

} // namespace earshot
