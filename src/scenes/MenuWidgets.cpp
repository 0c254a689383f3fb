/*
 * Builds the common pieces of the menu's pages, such as titled pages, text lines, columns and
 * buttons, in one set of colours and sizes. The constructor turns the colour texts into colours
 * once, and the builders then apply the text colour to what they make. Each builder adds its
 * object under the parent it is given and returns a reference, so the caller can adjust it
 * further. Back buttons go through the ordinary button builder and are then moved to the foot of
 * the page.
 */
#include "scenes/MenuWidgets.h"

#include "audio/Audio.h"
#include "engine/log/Log.h"
#include "engine/app/Screen.h"
#include "engine/draw/Picture.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCanvas.h"
#include "engine/accessibility/UiFactory.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "scenes/MenuTexts.h"
#include "ui/menus/ButtonSfx.h"
#include "ui/menus/MenuNavigator.h"

namespace earshot {

namespace {
// A text that cannot be parsed costs only a warning and the fallback colour; the menu is still
// built. The last argument names the field in that warning.
engine::Color ColorOr(const std::string& html, engine::Color fallback, const char* what) {
    if (auto c = engine::ParseHtmlColor(html)) return *c;
    engine::Log::Once(engine::LogLevel::Warning, std::string("data/menu: ") + what + " '" + html + "' is not an HTML colour; using the default.");
    return fallback;
}
float H() { return static_cast<float>(engine::Screen::Height()); }
} // namespace

// The fallbacks equal the default texts in MenuTexts: "#F4F0E0" is 244, 240, 224. Change both
// together, or a broken colour will look different from a missing one.
MenuWidgets::MenuWidgets(engine::World& world, Audio& audio, const MenuTexts& texts, bool highContrast)
    : world(world), audio(audio), texts(texts), highContrast(highContrast),
      text(ColorOr(texts.textColor, engine::Color::Rgb(244, 240, 224), "textColor")),
      background(ColorOr(texts.background, engine::Color::Rgb(14, 20, 36), "background")),
      popUpPanel(ColorOr(texts.popUpPanel, engine::Color::Rgb(30, 42, 72), "popUpPanel")) {}

engine::SceneObject& MenuWidgets::Page(engine::SceneObject& parent, const std::string& name, const std::string& title,
                                       std::shared_ptr<const engine::Picture> art) {
    auto& page = world.CreateObject(name, &parent);
    page.AddComponent<engine::RectTransform>().StretchToParent();
    page.AddComponent<engine::FocusGroup>(true);
    // The art is optional. It is created before the title, so the title is drawn over it, and it
    // takes no raycasts, so presses are not caught by the backdrop.
    if (art) {
        auto& backdrop = world.CreateObject("Art", &page);
        backdrop.AddComponent<engine::RectTransform>().StretchToParent();
        backdrop.AddComponent<engine::Image>(std::move(art)).SetRaycastTarget(false);
    }
    auto& label = engine::UiFactory::MakeLabel(world, page, "Title", {0, TITLE_TOP, 0, TITLE_HEIGHT}, title, TITLE_SIZE);
    label.Object().GetComponent<engine::RectTransform>()->StretchWidth(SIDE_INSET / 2, SIDE_INSET / 2);
    label.Style().color = text;
    return page;
}

// The width of 0 is a placeholder, replaced by stretching between the side insets.
engine::Label& MenuWidgets::Line(engine::SceneObject& parent, const std::string& name, const std::string& line, float top,
                                 float height) {
    auto& label = engine::UiFactory::MakeLabel(world, parent, name, {0, top, 0, height}, line, TEXT_SIZE);
    label.Object().GetComponent<engine::RectTransform>()->StretchWidth(SIDE_INSET, SIDE_INSET);
    label.Style().color = text;
    // Text starts at the top of its box, so a short text in a tall box stays close to what is
    // above it.
    label.Style().centerVertically = false;
    return label;
}

// Reaches from top to the bottom of the screen; the layout group places the children, so rows
// added to it need no positions of their own.
engine::SceneObject& MenuWidgets::Column(engine::SceneObject& parent, float top) {
    auto& column = world.CreateObject("Column", &parent);
    column.AddComponent<engine::RectTransform>(engine::Rect{0, top, 0, H() - top}).StretchWidth(SIDE_INSET, SIDE_INSET);
    column.AddComponent<engine::VerticalLayoutGroup>().spacing = ROW_SPACING;
    return column;
}

// The label is used as object name and as text. An empty onClick is allowed, for buttons whose
// owner attaches the action later.
engine::Button& MenuWidgets::MakeButton(engine::SceneObject& parent, const std::string& label, std::function<void()> onClick) {
    auto& button = engine::UiFactory::MakeButton(world, parent, label, {0, 0, 300, ROW_HEIGHT}, label);
    if (auto* t = button.Object().FindChild("Text")) {
        auto* l = t->GetComponent<engine::Label>();
        l->SetFontSize(BUTTON_TEXT_SIZE);
        l->Style().color = text;
    }
    // The sound first, then what the press does (which may close the page).
    button.Object().AddComponent<ButtonSfx>(audio, audio.GetSfx(CLICK_SFX));
    if (onClick) button.OnClick.Add(std::move(onClick));
    return button;
}

engine::Button& MenuWidgets::BackButton(engine::SceneObject& page, MenuNavigator& navigator) {
    // The navigator is captured by reference and must outlive the button.
    auto& button = MakeButton(page, texts.back, [&navigator] { navigator.Back(); });
    // MakeButton named the object after its translated text; this gives it the same name in every
    // language.
    button.Object().SetName("Back");
    auto* rt = button.Object().GetComponent<engine::RectTransform>();
    // Replaces the rect from MakeButton, leaving 40 free below the button. The lists and columns
    // of the pages reckon with this position.
    rt->SetLocalRect({0, H() - ROW_HEIGHT - 40, 0, ROW_HEIGHT});
    rt->StretchWidth(SIDE_INSET, SIDE_INSET);
    return button;
}

} // namespace earshot
