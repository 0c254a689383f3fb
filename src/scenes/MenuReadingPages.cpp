// The menu's reading pages: the instructions (panels, "Show more" and "Previous"), about
// (with the version) and credits (a line at a time). The arrow keys walk their texts with their
// controls. Their texts are resources: the folders "Instructions" and "About", the text
// "Texts/Credits".
#include <string>
#include <vector>

#include "engine/accessibility/AccessibleElement.h"
#include "engine/log/Log.h"
#include "engine/app/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiCanvas.h"
#include "engine/accessibility/UiFactory.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "scenes/MenuBuild.h"
#include "scenes/MenuPageTexts.h"
#include "scenes/MenuTexts.h"
#include "scenes/MenuWidgets.h"
#include "ui/menus/AboutText.h"
#include "ui/menus/CreditsText.h"
#include "ui/menus/InstructionsMenu.h"
#include "ui/menus/MenuNavigator.h"
#include "ui/menus/VersionText.h"

namespace earshot {

namespace {

using engine::SceneObject;

// Screen sizes as floats for the layout sums. They are read while a page is built, so the
// positions worked out from them belong to the screen size of that moment.
float H() { return static_cast<float>(engine::Screen::Height()); }
float W() { return static_cast<float>(engine::Screen::Width()); }
constexpr float TEXT_TOP = 140;
constexpr float CREDITS_LINE_SPACING = 14;
constexpr float PAGER_GAP = 16;

// Keeps the order in which LoadAllText returns the texts, which is the order the pages get them
// in. An empty folder logs a warning and gives an empty list, so callers must not assume a first
// element.
std::vector<std::string> TextsOf(const char* folder) {
    std::vector<std::string> out;
    for (auto& asset : engine::Resources::Global().LoadAllText(folder)) out.push_back(asset.text);
    if (out.empty()) engine::Log::Once(engine::LogLevel::Warning, std::string("No texts in the folder \"") + folder + "\"; its page is empty.");
    return out;
}

// A text that may be longer than the page: a scroll view whose content fits the label.
engine::Label& ScrollingText(MenuBuild& b, SceneObject& page, const char* name, float top, float bottom) {
    // `bottom` is an edge and not a height, so the view is bottom - top tall. Its width of 300
    // gives way to the stretch on the next line.
    auto& view = engine::UiFactory::MakeScrollView(b.world, page, std::string(name) + " View", {0, top, 300, bottom - top});
    view.Object().GetComponent<engine::RectTransform>()->StretchWidth(MenuWidgets::SIDE_INSET / 2, MenuWidgets::SIDE_INSET / 2);
    SceneObject* content = view.Object().FindChild("Content");
    // Made empty: the caller adds the component that is given the words.
    auto& label = engine::UiFactory::MakeLabel(b.world, *content, name, {0, 0, 300, 100}, "", MenuWidgets::TEXT_SIZE);
    label.Style().color = b.ui.Text();
    // Long text has to begin at the top of the scrolled content, not around its middle.
    label.Style().centerVertically = false;
    label.Style().align = engine::TextAlign::Left;
    label.Object().AddComponent<engine::ContentSizeFitter>();
    return label;
}

} // namespace

void BuildInstructionsPage(MenuBuild& b) {
    // The empty line keeps NewPage from adding its own line label, which would start at 140, the
    // same height as TEXT_TOP, and lie over the panels.
    auto& page = NewPage(b, MenuPageId::Instructions, "Instructions Page", PageText{b.texts.instructionsPage.title, ""});
    std::vector<SceneObject*> panels;
    int n = 0;
    for (const auto& text : TextsOf("Instructions")) {
        // Every panel gets the same box, one over another, and InstructionsMenu is handed them
        // all. The box ends at H() - 2 * ROW_HEIGHT - 90, which leaves 20 pixels above the pager
        // row at H() - 2 * ROW_HEIGHT - 70.
        auto& label = b.ui.Line(page, "Instruction " + std::to_string(++n), text, TEXT_TOP, H() - TEXT_TOP - 2 * MenuWidgets::ROW_HEIGHT - 90);
        label.Style().align = engine::TextAlign::Left;
        panels.push_back(&label.Object());
    }
    // "Show more" and "Previous" side by side, the one read first on the left.
    auto& row = b.world.CreateObject("Pager", &page);
    row.AddComponent<engine::RectTransform>(engine::Rect{0, H() - 2 * MenuWidgets::ROW_HEIGHT - 70, 0, MenuWidgets::ROW_HEIGHT})
        .StretchWidth(MenuWidgets::SIDE_INSET, MenuWidgets::SIDE_INSET);
    row.AddComponent<engine::FocusGroup>();
    // Both buttons are made without a click action and passed to InstructionsMenu below.
    auto& more = b.ui.MakeButton(row, b.pages.showMore, nullptr);
    auto& previous = b.ui.MakeButton(row, b.pages.showPrevious, nullptr);
    // The row's width less the gap, halved: a row 600 wide gives two buttons of 292, the second
    // starting at 308 and ending at 600.
    const float half = (W() - 2 * MenuWidgets::SIDE_INSET - PAGER_GAP) / 2;
    more.Object().GetComponent<engine::RectTransform>()->SetLocalRect({0, 0, half, MenuWidgets::ROW_HEIGHT});
    previous.Object().GetComponent<engine::RectTransform>()->SetLocalRect({half + PAGER_GAP, 0, half, MenuWidgets::ROW_HEIGHT});
    b.ui.BackButton(page, b.nav);
    page.AddComponent<InstructionsMenu>(panels, more, &previous);
    std::vector<SceneObject*> preferred;
    // With no instructions there is no first panel, and "Show more" is the only element preferred.
    if (!panels.empty()) preferred.push_back(panels.front());
    preferred.push_back(&more.Object());
    Prefer(page, preferred);
    // Up from "Show more" reads the panel again.
    ReadLineByLine(page);
}

void BuildAboutPage(MenuBuild& b) {
    auto& page = NewPage(b, MenuPageId::About, "About Page", PageText{b.texts.aboutPage.title, ""});
    // This box spans 140 to 180 and the scrolling text starts at 190, so changing the height here
    // means changing the offset of 50 below.
    auto& version = b.ui.Line(page, "Version", b.pages.version, TEXT_TOP, 40);
    version.Object().AddComponent<VersionText>(b.pages.versionSpoken);
    auto& text = ScrollingText(b, page, "About Text", TEXT_TOP + 50, H() - MenuWidgets::ROW_HEIGHT - 60);
    text.Object().AddComponent<AboutText>(TextsOf("About"));
    auto& back = b.ui.BackButton(page, b.nav);
    // Needs the MenuPage component that NewPage adds, so it must come after that call.
    Summarise(page, {&version.Object()});
    Prefer(page, {&text.Object(), &back.Object()});
    ReadLineByLine(page);
}

// Each credits line becomes a label of its own, so the arrow keys can stop at one line at a time
// instead of reading the whole text as one block.
void BuildCreditsPage(MenuBuild& b) {
    auto& page = NewPage(b, MenuPageId::Credits, "Credits Page", PageText{b.texts.creditsPage.title, ""});
    const float top = TEXT_TOP, bottom = H() - MenuWidgets::ROW_HEIGHT - 60;
    auto& view = engine::UiFactory::MakeScrollView(b.world, page, "Credits View", {0, top, 300, bottom - top});
    view.Object().GetComponent<engine::RectTransform>()->StretchWidth(MenuWidgets::SIDE_INSET / 2, MenuWidgets::SIDE_INSET / 2);
    SceneObject& content = *view.Object().FindChild("Content");
    // The labels below are all made at the same position; this layout group is what stacks them,
    // with this gap between.
    content.GetComponent<engine::VerticalLayoutGroup>()->spacing = CREDITS_LINE_SPACING;
    const auto credits = engine::Resources::Global().LoadText("Texts", "Credits");
    if (!credits) engine::Log::Once(engine::LogLevel::Warning, "No text \"Texts/Credits\"; the credits page is empty.");
    std::vector<SceneObject*> lines;
    int n = 0;
    // A missing text is treated as an empty one, so the page is still built with its title and
    // Back button.
    for (const auto& line : CreditsText::Lines(credits.value_or(std::string()))) {
        auto& label = engine::UiFactory::MakeLabel(b.world, content, "Credits Line " + std::to_string(++n), {0, 0, 300, 40},
                                                   line, MenuWidgets::TEXT_SIZE);
        label.Style().color = b.ui.Text();
        label.Style().centerVertically = false;
        label.Style().align = engine::TextAlign::Left;
        // Fits each label to its own text, so the starting height of 40 does not limit a line that
        // wraps.
        label.Object().AddComponent<engine::ContentSizeFitter>();
        lines.push_back(&label.Object());
    }
    content.AddComponent<CreditsText>();
    auto& back = b.ui.BackButton(page, b.nav);
    // Only the first line is preferred, followed by Back: 30 lines become the first line and Back,
    // and no lines leave Back alone. The check matters because resize(1) on an empty list would
    // add a null pointer.
    if (!lines.empty()) lines.resize(1);
    lines.push_back(&back.Object());
    Prefer(page, lines);
    ReadLineByLine(page);
}

} // namespace earshot
