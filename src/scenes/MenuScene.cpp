#include <memory>

#include "audio/Audio.h"
#include "content/Level.h"
#include "content/Levels.h"
#include "content/Preferences.h"
#include "game/App.h"
#include "engine/accessibility/AccessibleElement.h"
#include "engine/platform/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiFactory.h"
#include "scenes/MenuTexts.h"
#include "scenes/MenuWidgets.h"
#include "scenes/Scenes.h"
#include "ui/menus/ButtonSfx.h"
#include "ui/menus/DefaultAccessibleElement.h"
#include "ui/menus/ExitApplicationButton.h"
#include "ui/menus/GameModeMenu.h"
#include "ui/menus/LevelButton.h"
#include "ui/menus/LevelContainer.h"
#include "ui/menus/MenuManager.h"
#include "ui/menus/MenuNavigator.h"
#include "ui/menus/MenuPage.h"
#include "ui/menus/PopUp.h"
#include "ui/menus/ReadOnShow.h"
#include "ui/menus/SceneSwitcher.h"
#include "ui/menus/TotalStarsText.h"

namespace earshot {

MenuTexts MenuTexts::Load() {
    return engine::Resources::Global().LoadData<MenuTexts>("data", "menu").value_or(MenuTexts{});
}

namespace {

using engine::SceneObject;

float W() { return static_cast<float>(engine::Screen::Width()); }
float H() { return static_cast<float>(engine::Screen::Height()); }

// Where the column of buttons starts: below the title, and below the page's line when it has one.
constexpr float COLUMN_TOP = 170;
constexpr float LINE_TOP = 140, LINE_HEIGHT = 220;

// What the pages do that only the top of the game may do: choose the level and switch scenes.
struct Actions {
    std::function<void(const std::shared_ptr<const Level>&)> startLevel;
    std::function<void()> startEndless;
};

Actions MakeActions() {
    Actions a;
    a.startLevel = [](const std::shared_ptr<const Level>& level) {
        App::SetSelectedLevel(level);
        App::SceneSwitcher().SwitchToGameScene(*level);
    };
    a.startEndless = [] {
        auto level = std::make_shared<const Level>(Level::GenerateEndlessLevel());
        App::SetSelectedLevel(level);
        App::SceneSwitcher().SwitchToGameScene(*level);
    };
    return a;
}

// A page with its title and line, its MenuPage, and a DefaultAccessibleElement filled later.
SceneObject& NewPage(MenuWidgets& ui, MenuNavigator& nav, SceneObject& canvas, MenuPageId id, const char* name,
                     const PageText& text) {
    auto& page = ui.Page(canvas, name, text.title);
    if (!text.line.empty()) ui.Line(page, "Line", text.line, LINE_TOP, LINE_HEIGHT);
    page.AddComponent<MenuPage>(MenuPage::Settings{id, text.title, text.line});
    nav.AddPage(id, page);
    return page;
}

void Prefer(SceneObject& page, std::vector<SceneObject*> elements) {
    page.AddComponent<DefaultAccessibleElement>(std::move(elements));
}

void BuildMainPage(MenuWidgets& ui, MenuNavigator& nav, SceneObject& canvas, const MenuTexts& t) {
    auto& page = NewPage(ui, nav, canvas, MenuPageId::Main, "Main Page", t.main);
    auto& column = ui.Column(page, COLUMN_TOP - 40);
    auto open = [&nav](MenuPageId id) { return [&nav, id] { nav.Open(id); }; };
    auto& play = ui.MakeButton(column, t.play, open(MenuPageId::GameMode));
    ui.MakeButton(column, t.hats, open(MenuPageId::Hats));
    ui.MakeButton(column, t.musicRoom, open(MenuPageId::MusicRoom));
    ui.MakeButton(column, t.options, open(MenuPageId::Options));
    ui.MakeButton(column, t.instructions, open(MenuPageId::Instructions));
    ui.MakeButton(column, t.about, open(MenuPageId::About));
    ui.MakeButton(column, t.credits, open(MenuPageId::Credits));
    auto& quit = ui.MakeButton(column, t.quit, nullptr);
    auto& exit = quit.Object().AddComponent<ExitApplicationButton>();
    quit.OnClick.Add([&exit] { exit.ExitApplication(); });
    Prefer(page, {&play.Object()});
}

void BuildGameModePage(MenuWidgets& ui, MenuNavigator& nav, SceneObject& canvas, const MenuTexts& t, Preferences& prefs) {
    auto& page = NewPage(ui, nav, canvas, MenuPageId::GameMode, "Game Mode Page", t.gameMode);
    auto& column = ui.Column(page, COLUMN_TOP);
    auto& story = ui.MakeButton(column, t.story, [&nav] { nav.Open(MenuPageId::LevelSelect); });
    auto& endless = ui.MakeButton(column, t.endless, [&nav] { nav.Open(MenuPageId::Endless); });
    ui.BackButton(page, nav);
    // Before the page's focus is placed, so a locked endless button is known to be unavailable.
    page.AddComponent<GameModeMenu>(prefs, endless);
    Prefer(page, {&story.Object()});
}

void BuildLevelSelectPage(MenuWidgets& ui, MenuNavigator& nav, SceneObject& canvas, const MenuTexts& t, Audio& audio,
                          const Actions& actions) {
    engine::World& world = canvas.GetWorld();
    auto& page = NewPage(ui, nav, canvas, MenuPageId::LevelSelect, "Level Select Page", t.levelSelect);

    auto& total = ui.Line(page, "Total Stars", t.totalStars, 130, 44);
    total.Style().centerVertically = true;
    total.Object().GetComponent<engine::AccessibleElement>()->SetLabelFormat(t.totalStarsLabel);
    total.Object().AddComponent<TotalStarsText>(App::Preferences());

    const float top = 190, bottom = H() - MenuWidgets::ROW_HEIGHT - 60;
    auto& view = engine::UiFactory::MakeScrollView(world, page, "Levels", {0, top, W(), bottom - top});
    view.Object().GetComponent<engine::RectTransform>()->StretchWidth(MenuWidgets::SIDE_INSET, MenuWidgets::SIDE_INSET);
    SceneObject* content = view.Object().FindChild("Content");

    // The button every listed level is cloned from.
    auto& buttonTemplate = world.CreateTemplate("Level Button");
    buttonTemplate.AddComponent<engine::RectTransform>(engine::Rect{0, 0, 300, MenuWidgets::ROW_HEIGHT + 8});
    buttonTemplate.AddComponent<engine::Button>();
    auto& text = world.CreateObject("Text", &buttonTemplate);
    text.AddComponent<engine::RectTransform>().StretchToParent({12, 4, 12, 4});
    auto& label = text.AddComponent<engine::Label>(t.levelText, MenuWidgets::TEXT_SIZE);
    label.Style().color = ui.Text();
    buttonTemplate.AddComponent<engine::AccessibleElement>(t.levelLabel, engine::AccessibleRole::Button);
    buttonTemplate.AddComponent<ButtonSfx>(audio, audio.GetSfx(MenuWidgets::CLICK_SFX));
    buttonTemplate.AddComponent<LevelButton>(actions.startLevel);

    content->AddComponent<LevelContainer>(App::Levels(), App::Preferences(), buttonTemplate);
    ui.BackButton(page, nav);
}

void BuildEndlessPage(MenuWidgets& ui, MenuNavigator& nav, SceneObject& canvas, const MenuTexts& t, const Actions& actions) {
    auto& page = NewPage(ui, nav, canvas, MenuPageId::Endless, "Endless Page", t.endlessPage);
    auto& column = ui.Column(page, LINE_TOP + LINE_HEIGHT + 20);
    auto& begin = ui.MakeButton(column, t.beginEndless, actions.startEndless);
    ui.BackButton(page, nav);
    Prefer(page, {&begin.Object()});
}

// Pages whose contents are still to come: the title, what the page will hold, and "Back".
void BuildComingPage(MenuWidgets& ui, MenuNavigator& nav, SceneObject& canvas, MenuPageId id, const char* name,
                     const PageText& text) {
    auto& page = NewPage(ui, nav, canvas, id, name, text);
    auto& back = ui.BackButton(page, nav);
    Prefer(page, {&back.Object()});
}

PopUp& BuildPopUp(MenuWidgets& ui, MenuNavigator& nav, SceneObject& canvas, Audio& audio, const char* name,
                  const PopUpText& text) {
    engine::World& world = canvas.GetWorld();
    auto& root = world.CreateObject(name, &canvas);
    root.SetActive(false);   // shown by the menu's start-up
    root.AddComponent<engine::RectTransform>().StretchToParent();
    root.AddComponent<engine::Image>(engine::Color{0, 0, 0, 0.6f});
    root.AddComponent<engine::FocusGroup>(true);
    auto& panel = engine::UiFactory::MakePanel(world, root, "Panel", {0, H() * 0.18f, 0, H() * 0.6f}, ui.PopUpPanel());
    panel.GetComponent<engine::RectTransform>()->StretchWidth(24, 24);
    auto& title = engine::UiFactory::MakeLabel(world, panel, "Title", {0, 24, 0, 80}, text.title, 38);
    title.Object().GetComponent<engine::RectTransform>()->StretchWidth(24, 24);
    title.Style().color = ui.Text();
    ui.Line(panel, "Text", text.text, 120, H() * 0.6f - 240);
    auto& close = ui.MakeButton(panel, text.close, nullptr);
    close.Object().SetName("Close");
    auto* rt = close.Object().GetComponent<engine::RectTransform>();
    rt->SetLocalRect({0, H() * 0.6f - MenuWidgets::ROW_HEIGHT - 24, 0, MenuWidgets::ROW_HEIGHT});
    rt->StretchWidth(MenuWidgets::SIDE_INSET, MenuWidgets::SIDE_INSET);
    auto& popUp = root.AddComponent<PopUp>(audio, audio.GetSfx("Pop Up Open"), audio.GetSfx("Pop Up Close"));
    close.OnClick.Add([&popUp] { popUp.Close(); });
    // Read from the top once its open sound (or nothing) has played; Enter then closes it.
    root.AddComponent<ReadOnShow>(0.3f);
    nav.AddPopUp(popUp);
    return popUp;
}

} // namespace

// The menu: every page at once, one shown at a time (MenuNavigator), and the start-up pop-ups.
// Coming back from a run, the page that started it is shown again (the level select, or the
// endless page), with the pages that led there beneath it for the way back.
void BuildMenuScene(engine::World& world, engine::Scene&) {
    const MenuTexts texts = MenuTexts::Load();
    Audio& audio = App::Audio();
    Preferences& prefs = App::Preferences();
    const Actions actions = MakeActions();

    auto& canvas = engine::UiFactory::MakeCanvas(world, "Menu Canvas");
    MenuWidgets ui(world, audio, texts);
    canvas.AddComponent<engine::Image>(ui.Background()).SetRaycastTarget(false);
    auto& nav = canvas.AddComponent<MenuNavigator>();

    BuildMainPage(ui, nav, canvas, texts);
    BuildGameModePage(ui, nav, canvas, texts, prefs);
    BuildLevelSelectPage(ui, nav, canvas, texts, audio, actions);
    BuildEndlessPage(ui, nav, canvas, texts, actions);
    BuildComingPage(ui, nav, canvas, MenuPageId::Hats, "Hats Page", texts.hatsPage);
    BuildComingPage(ui, nav, canvas, MenuPageId::MusicRoom, "Music Room Page", texts.musicRoomPage);
    BuildComingPage(ui, nav, canvas, MenuPageId::Options, "Options Page", texts.optionsPage);
    BuildComingPage(ui, nav, canvas, MenuPageId::Instructions, "Instructions Page", texts.instructionsPage);
    BuildComingPage(ui, nav, canvas, MenuPageId::About, "About Page", texts.aboutPage);
    BuildComingPage(ui, nav, canvas, MenuPageId::Credits, "Credits Page", texts.creditsPage);

    PopUp& storyFinished = BuildPopUp(ui, nav, canvas, audio, "Story Finished Pop Up", texts.storyFinished);
    PopUp& endlessUnlocked = BuildPopUp(ui, nav, canvas, audio, "Endless Unlocked Pop Up", texts.endlessUnlocked);

    if (const auto& played = App::SelectedLevel()) {
        nav.SetStartPages({MenuPageId::Main, MenuPageId::GameMode,
                           IsEndless(*played) ? MenuPageId::Endless : MenuPageId::LevelSelect});
    }

    auto& manager = world.CreateObject("Menu Manager", &canvas);
    manager.AddComponent<MenuManager>(MenuManager::Services{&audio, &prefs, &App::SceneSwitcher()}, &storyFinished,
                                      &endlessUnlocked);
}

} // namespace earshot
