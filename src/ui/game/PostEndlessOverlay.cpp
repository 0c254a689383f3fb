/*
 * Fills the two labels whenever the overlay is enabled, from the run's results as they stand at
 * that moment. Awake has to come first, since it saves the labels' formats and builds the list of
 * closing lines that OnEnable draws from. A missing source of results counts as zero, and a
 * missing label is passed over.
 */
#include "ui/game/PostEndlessOverlay.h"

#include <cmath>

#include "core/CosmeticRandom.h"
#include "enemies/EnemyManager.h"
#include "engine/accessibility/AccessibleElement.h"
#include "engine/accessibility/ScreenReader.h"
#include "engine/math/Random.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextFormat.h"
#include "player/Score.h"
#include "ui/game/EndlessOutcome.h"
#include "ui/menus/EndlessModePage.h"

namespace earshot {
namespace {

bool Blank(std::string_view line) {
    for (char c : line) {
        if (c != ' ' && c != '\t' && c != '\r') return false;
    }
    return true;
}

// Without a screen reader the number falls back to plain digits.
std::string Spoken(long long value) {
    auto* reader = engine::ScreenReader::Current();
    return reader ? reader->FormatInteger(value) : std::to_string(value);
}

} // namespace

std::vector<std::string> PostEndlessOverlay::ClosingLines(const std::optional<std::string>& text) {
    std::vector<std::string> lines;
    if (text) {
        std::string_view rest = *text;
        // Takes one line per turn. "A\r\n\n B" gives "A" and " B": the empty line is dropped,
        // while leading spaces are kept.
        while (!rest.empty()) {
            const size_t end = rest.find('\n');
            std::string_view line = rest.substr(0, end);
            rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            if (!Blank(line)) lines.emplace_back(line);
        }
    }
    // Keeps the list from ever being empty, which the random pick relies on.
    if (lines.empty()) lines.emplace_back(DEFAULT_LINE);
    return lines;
}

void PostEndlessOverlay::Awake() {
    if (auto* info = parts.infoText) {
        infoTextFormat = info->Format();
        auto* a = info->GetComponent<engine::AccessibleElement>();
        // An element without a format of its own speaks the visible one.
        infoTextAccessibleFormat = a && !a->LabelFormat().empty() ? a->LabelFormat() : infoTextFormat;
    }
    if (auto* score = parts.scoreText) scoreTextFormat = score->Format();
    endlessLines = ClosingLines(parts.endlessLines);
}

void PostEndlessOverlay::OnEnable() {
    // The upper bound must be exclusive: with three lines the index may be 0, 1 or 2.
    const std::string& line = endlessLines[static_cast<size_t>(CosmeticRandom::For(CosmeticDraw::Texts).Range(0, static_cast<int>(endlessLines.size())))];
    const float elapsed = parts.outcome ? parts.outcome->ElapsedTime() : 0.0f;
    // Only whole seconds count, so 59.9 becomes 59.
    const long long seconds = static_cast<long long>(std::floor(elapsed));
    const int enemies = parts.enemies ? parts.enemies->EnemiesDefeated() : 0;
    const int points = parts.run && parts.run->score ? parts.run->score->Points() : 0;

    if (auto* info = parts.infoText) {
        info->SetText(engine::FormatText(infoTextFormat, line, enemies, seconds));
        if (auto* a = info->GetComponent<engine::AccessibleElement>())
            a->SetLabel(engine::FormatText(infoTextAccessibleFormat, line, Spoken(enemies), Spoken(seconds)));
    }
    // Kept prefixed: the overlay is shown once per run.
    if (parts.outcome && parts.outcome->NewHighScore() && scoreTextFormat.rfind(NEW_HIGH_SCORE_PREFIX, 0) != 0)
        scoreTextFormat = NEW_HIGH_SCORE_PREFIX + scoreTextFormat;
    // The prefix sits in the saved format, so the shown and the spoken score both carry it, and
    // enabling again finds it there and adds no second one.
    if (auto* score = parts.scoreText) {
        score->SetText(engine::FormatText(scoreTextFormat, EndlessModePage::FormatScore(points)));
        if (auto* a = score->GetComponent<engine::AccessibleElement>())
            a->SetLabel(engine::FormatText(scoreTextFormat, Spoken(points)));
    }
}

} // namespace earshot
