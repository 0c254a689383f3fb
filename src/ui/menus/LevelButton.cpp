/*
 * Fills one level card from a level and its star rating, and passes a click on to the start
 * action. Awake looks up the label and the button, so it has to run before Initialize for the
 * visible text to be written. Initialize stores the level first, then sets the star row, the label
 * and the spoken text, the last two from formats their own elements hold. The click listener is
 * attached while the component is enabled.
 */
#include "ui/menus/LevelButton.h"

#include <algorithm>
#include <cctype>

#include "content/Level.h"
#include "core/StarCategoryHelper.h"
#include "engine/accessibility/AccessibleElement.h"
#include "engine/draw/Picture.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "ui/menus/TextHelpers.h"

namespace earshot {

void LevelButton::Awake() {
    text = GetComponentInChildren<engine::Label>();
    button = GetComponent<engine::Button>();
}

// With Index 9 and the default format this gives 9 - 3 = 6, so "Level 6: ".
std::string LevelButton::NumberPrefix(const Level& l, std::string_view format) {
    std::string upper;
    // std::toupper is undefined for negative values, which the bytes of a UTF-8 name can be where
    // char is signed; hence the cast to unsigned char.
    for (char c : l.Name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper.rfind("TUTORIAL", 0) == 0) return {};
    return engine::FormatText(format, l.Index - LEVEL_NUMBER_OFFSET);
}

std::string LevelButton::DisplayName(const Level& l) {
    std::string name = l.Name;
    std::erase(name, '\n');
    return name;
}

void LevelButton::Initialize(std::shared_ptr<const Level> l, StarCategory stars) {
    level = std::move(l);
    const int n = StarCategoryHelper::CalculateStarCount(stars);
    std::string glyphs, spoken;
    // A level that cannot get stars leaves both strings empty, so their places in the formats are
    // filled with nothing.
    if (level->CanGetStars()) {
        for (int i = 0; i < n; ++i) glyphs += STAR_GLYPH;
        spoken = engine::FormatText(words.stars, n);
    }
    ShowStars(n);
    const std::string name = DisplayName(*level);
    if (auto* label = text.Get()) label->SetText(TrimText(engine::FormatText(label->Format(), name, glyphs)));
    if (auto* element = GetComponent<engine::AccessibleElement>()) {
        std::string said = TrimText(engine::FormatText(element->LabelFormat(), NumberPrefix(*level, words.number), name, spoken));
        // A level without stars leaves the format's separator dangling ("Tutorial 1,").
        while (!said.empty() && (said.back() == ',' || said.back() == ' ')) said.pop_back();
        element->SetLabel(said);
    }
}

void LevelButton::ShowStars(int earned) {
    auto* row = Object().FindChild(STARS_CHILD);
    if (!row) return;
    // Reads the stored level, so Initialize must have set it before calling here.
    row->SetActive(level->CanGetStars());
    int i = 0;
    for (auto* star : row->Children()) {
        // The counter moves on only for children with an Image, so other children use up no star:
        // with 2 earned and three images, the first two show the earned picture and the third the
        // missed one.
        if (auto* image = star->GetComponent<engine::Image>()) image->SetPicture(i++ < earned ? pictures.earned : pictures.missed);
    }
}

std::string LevelButton::VisibleText() const {
    auto* label = text.Get();
    return label ? label->Text() : std::string();
}

std::string LevelButton::AccessibleText() const {
    auto* element = GetComponent<engine::AccessibleElement>();
    return element ? element->Label() : std::string();
}

void LevelButton::OnEnable() {
    if (auto* b = button.Get()) clickListener = b->OnClick.Add([this] { HandleClick(); });
}

void LevelButton::OnDisable() {
    if (auto* b = button.Get()) b->OnClick.Remove(clickListener);
}

void LevelButton::HandleClick() {
    // A click does nothing until Initialize has set a level, or if the start action is empty.
    if (level && startLevel) startLevel(level);
}

} // namespace earshot
