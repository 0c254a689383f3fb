#include <memory>
#include <string>
#include <vector>

#include "audio/Audio.h"
#include "content/EnemyRoster.h"
#include "content/Level.h"
#include "content/Hats.h"
#include "content/Levels.h"
#include "content/Preferences.h"
#include "engine/resources/ResourceData.h"
#include "engine/log/Log.h"
#include "engine/ui/TextFormat.h"
#include "game/App.h"
#include "engine/accessibility/AccessibleElement.h"
#include "engine/app/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiCanvas.h"
#include "engine/accessibility/UiFactory.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "scenes/MenuBuild.h"
#include "scenes/MenuPageTexts.h"
#include "scenes/MenuTexts.h"
#include "scenes/MenuWidgets.h"
#include "scenes/PictureLibrary.h"
#include "scenes/Scenes.h"
#include "ui/game/HighContrastLook.h"
#include "ui/game/HighContrastText.h"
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
#include "ui/menus/SettingSwitch.h"
#include "ui/menus/ToggleSfx.h"
#include "ui/menus/TotalStarsText.h"

namespace earshot {

// The fallback is all or nothing at this level: when LoadData yields no value, a default-built
// struct is returned whole, so callers need no check of their own.
MenuTexts MenuTexts::Load() {
    return engine::Resources::Global().LoadData<MenuTexts>("data", "menu").value_or(MenuTexts{});
}

MenuPageTexts MenuPageTexts::Load() {
    return engine::Resources::Global().LoadData<MenuPageTexts>("data", "menu-pages").value_or(MenuPageTexts{});
}

namespace {

using engine::SceneObject;

float W() { return static_cast<float>(engine::Screen::Width()); }
float H() { return static_cast<float>(engine::Screen::Height()); }

// Where the column of buttons starts: below the title.
constexpr float COLUMN_TOP = 170;
// The main menu's column keeps this much of the title art clear on each side, in pixels.
constexpr float MAIN_COLUMN_INSET = 84, MAIN_ROW_SPACING = 6;
constexpr const char* TITLE_ART = "Title Art";
// A level card: its pictures; its stars, their size, the gaps between its rows and stars, the room
// above and below them and at its sides, in pixels; the height of a line of its name per pixel of
// the text's size.
constexpr const char* LEVEL_CARD = "Level Card";
constexpr const char* LEVEL_CARD_HIGH_CONTRAST = "Level Card High Contrast";
constexpr int CARD_STARS = 3;
constexpr float CARD_STAR_SIZE = 30, CARD_GAP = 4, CARD_PADDING = 10, CARD_INSET = 20, CARD_LINE_HEIGHT = 1.3f;

// What opens endless mode, said after its locked button: the level whose win opens it, by name.
std::string EndlessLockedHint(const MenuBuild& b) {
    const auto next = b.levels.GetNextLevel(b.prefs.EndlessModeUnlockedAt() - 1);
    if (!next || next->Index != b.prefs.EndlessModeUnlockedAt()) {
        engine::Log::Once(engine::LogLevel::Warning, "No level has the Index " + std::to_string(b.prefs.EndlessModeUnlockedAt()) +
                                                         " that opens endless mode; its locked button says nothing of it.");
        return {};
    }
    std::string name;
    for (char c : next->Name) name += c == '\n' ? ' ' : c;
    return engine::FormatText(b.texts.endlessLocked, name);
}

// The level Continue starts: the furthest one, once the player has tried a level (none before).
std::shared_ptr<const Level> ContinueLevel(const MenuBuild& b) {
    const auto levels = b.levels.GetLevels();
    if (levels.empty() || b.prefs.LevelsTriedProgress() < levels.front()->Index) return nullptr;
    return b.levels.GetFurthestLevel(b.prefs.StoryModeProgress());
}

void BuildMainPage(MenuBuild& b) {
    const MenuTexts& t = b.texts;
    // The title art behind the main menu; the low-vision look keeps its plain black.
    auto& page = NewPage(b, MenuPageId::Main, "Main Page", t.main, b.ui.HighContrast() ? nullptr : PictureNamed(TITLE_ART));
    auto& column = b.ui.Column(page, COLUMN_TOP - 40);
    // Closer rows than the other pages', so all ten fit; narrower, so the art shows on either side
    // (the low-vision look has no art, and its larger words take the whole width).
    column.GetComponent<engine::VerticalLayoutGroup>()->spacing = MAIN_ROW_SPACING;
    if (!b.ui.HighContrast()) column.GetComponent<engine::RectTransform>()->StretchWidth(MAIN_COLUMN_INSET, MAIN_COLUMN_INSET);
    MenuNavigator& nav = b.nav;
    auto open = [&nav](MenuPageId id) { return [&nav, id] { nav.Open(id); }; };
    engine::Button* first = nullptr;
    if (auto level = ContinueLevel(b)) {
        auto start = b.startLevel;
        auto& resume = b.ui.MakeButton(column, t.continueText, [start, level] {
            App::SetPracticeRun(false);
            start(level);
        });
        resume.Object().SetName("Continue");
        const std::string name = LevelButton::NumberPrefix(*level, t.levelNumber) + LevelButton::DisplayName(*level);
        resume.Object().GetComponent<engine::AccessibleElement>()->SetLabel(engine::FormatText(t.continueLabel, name));
        first = &resume;
    }
    auto& play = b.ui.MakeButton(column, t.play, open(MenuPageId::GameMode));
    if (!first) first = &play;
    b.ui.MakeButton(column, t.hats, open(MenuPageId::Hats));
    b.ui.MakeButton(column, t.musicRoom, open(MenuPageId::MusicRoom));
    b.ui.MakeButton(column, t.options, open(MenuPageId::Options));
    b.ui.MakeButton(column, t.instructions, open(MenuPageId::Instructions));
    b.ui.MakeButton(column, t.about, open(MenuPageId::About));
    b.ui.MakeButton(column, t.credits, open(MenuPageId::Credits));
    b.ui.MakeButton(column, t.soundGallery, open(MenuPageId::SoundGallery));
    auto& quit = b.ui.MakeButton(column, t.quit, nullptr);
    auto& exit = quit.Object().AddComponent<ExitApplicationButton>();
    quit.OnClick.Add([&exit] { exit.ExitApplication(); });
    Prefer(page, {&first->Object()});
}

void BuildGameModePage(MenuBuild& b) {
    const MenuTexts& t = b.texts;
    auto& page = NewPage(b, MenuPageId::GameMode, "Game Mode Page", t.gameMode);
    auto& column = b.ui.Column(page, COLUMN_TOP);
    MenuNavigator& nav = b.nav;
    auto& story = b.ui.MakeButton(column, t.story, [&nav] { nav.Open(MenuPageId::LevelSelect); });
    auto& endless = b.ui.MakeButton(column, t.endless, [&nav] { nav.Open(MenuPageId::Endless); });
    b.ui.BackButton(page, nav);
    // Before the page's focus is placed, so a locked endless button is known to be unavailable.
    // Without the enemy list the challenge would spawn nothing and never end.
    const bool enemiesRead = EnemyRoster::Read(engine::Resources::Global()).GetState() != EnemyRoster::State::Broken;
    page.AddComponent<GameModeMenu>(b.prefs, endless, EndlessLockedHint(b), enemiesRead ? "" : t.endlessUnplayable);
    Prefer(page, {&story.Object()});
}

// The level select's Practice switch, at `top` across the page: kept at once in the store.
void AddPracticeSwitch(MenuBuild& b, SceneObject& page, float top) {
    const std::string& text = b.texts.practice;
    auto& practice = engine::UiFactory::MakeToggle(b.world, page, text, {0, top, 300, MenuWidgets::ROW_HEIGHT - 8}, text, false);
    practice.Object().SetName("Practice");
    practice.Object().GetComponent<engine::RectTransform>()->StretchWidth(MenuWidgets::SIDE_INSET, MenuWidgets::SIDE_INSET);
    if (auto* label = practice.Object().FindChild("Text")) label->GetComponent<engine::Label>()->Style().color = b.ui.Text();
    practice.Object().AddComponent<ToggleSfx>(b.audio, b.audio.GetSfx("Toggle On"), b.audio.GetSfx("Toggle Off"));
    practice.Object().AddComponent<SettingSwitch>(
        practice, b.prefs,
        SettingSwitch::Setting{[](const Preferences& p) { return p.Practice(); },
                               [](Preferences& p, bool on) { p.SetPractice(on); }, nullptr});
}

void BuildLevelSelectPage(MenuBuild& b) {
    const MenuTexts& t = b.texts;
    engine::World& world = b.world;
    auto& page = NewPage(b, MenuPageId::LevelSelect, "Level Select Page", t.levelSelect);
    // The list, with the Practice switch under it (its levels then start as practice runs).
    const float top = 190, bottom = H() - 2 * MenuWidgets::ROW_HEIGHT - 68;

    if (b.levels.GetLevels().empty()) {
        // Every level file was left out (the log says why): the page says so where the list would be,
        // and not "0 of 0 stars".
        auto& none = b.ui.Line(page, "No Levels", t.noLevels, top, bottom - top);
        Summarise(page, {&none.Object()});
    } else {
        auto& total = b.ui.Line(page, "Total Stars", t.totalStars, 130, 44);
        total.Style().centerVertically = true;
        total.Object().GetComponent<engine::AccessibleElement>()->SetLabelFormat(t.totalStarsLabel);
        total.Object().AddComponent<TotalStarsText>(b.prefs);
        Summarise(page, {&total.Object()});
    }

    // With no level to play there is nothing to practise.
    if (!b.levels.GetLevels().empty()) AddPracticeSwitch(b, page, bottom + 4);

    auto& view = engine::UiFactory::MakeScrollView(world, page, "Levels", {0, top, W(), bottom - top});
    view.Object().GetComponent<engine::RectTransform>()->StretchWidth(MenuWidgets::SIDE_INSET, MenuWidgets::SIDE_INSET);
    SceneObject* content = view.Object().FindChild("Content");

    // The card every listed level is cloned from: the card's picture over the whole row, the name
    // on top and the row of stars under it (a tutorial's is hidden). Half as large again in the
    // low-vision look, black with a white rim, with room for a name on two lines.
    const bool hc = b.ui.HighContrast();
    const float scale = hc ? HIGH_CONTRAST_TEXT_SCALE : 1.0f;
    const float nameHeight = (hc ? 2 : 1) * MenuWidgets::TEXT_SIZE * scale * CARD_LINE_HEIGHT;
    const float star = CARD_STAR_SIZE * scale;
    const float cardHeight = CARD_PADDING + nameHeight + CARD_GAP + star + CARD_PADDING;
    auto& buttonTemplate = world.CreateTemplate("Level Button");
    buttonTemplate.AddComponent<engine::RectTransform>(engine::Rect{0, 0, 300, cardHeight});
    buttonTemplate.AddComponent<engine::Button>();
    auto& card = world.CreateObject("Card", &buttonTemplate);
    card.AddComponent<engine::RectTransform>().StretchToParent();
    card.AddComponent<engine::Image>(PictureNamed(hc ? LEVEL_CARD_HIGH_CONTRAST : LEVEL_CARD)).SetRaycastTarget(false);
    auto& text = world.CreateObject("Text", &buttonTemplate);
    text.AddComponent<engine::RectTransform>(engine::Rect{0, CARD_PADDING, 0, nameHeight}).StretchWidth(CARD_INSET, CARD_INSET);
    auto& label = text.AddComponent<engine::Label>(t.levelText, MenuWidgets::TEXT_SIZE * scale, engine::TextAlign::Left);
    label.Style().color = hc ? HighContrastLook::TEXT : b.ui.Text();
    auto& stars = world.CreateObject(LevelButton::STARS_CHILD, &buttonTemplate);
    stars.AddComponent<engine::RectTransform>(
        engine::Rect{CARD_INSET, CARD_PADDING + nameHeight + CARD_GAP, CARD_STARS * (star + CARD_GAP), star});
    for (int i = 0; i < CARD_STARS; ++i) {
        auto& s = world.CreateObject("Star " + std::to_string(i + 1), &stars);
        s.AddComponent<engine::RectTransform>(engine::Rect{i * (star + CARD_GAP), 0, star, star});
        s.AddComponent<engine::Image>().SetRaycastTarget(false);
    }
    buttonTemplate.AddComponent<engine::AccessibleElement>(t.levelLabel, engine::AccessibleRole::Button);
    buttonTemplate.AddComponent<ButtonSfx>(b.audio, b.audio.GetSfx(MenuWidgets::CLICK_SFX));
    auto start = b.startLevel;
    Preferences* prefs = &b.prefs;
    buttonTemplate.AddComponent<LevelButton>(
        [start, prefs](const std::shared_ptr<const Level>& level) {
            App::SetPracticeRun(prefs->Practice());
            start(level);
        },
        LevelButton::StarPictures{PictureNamed(t.starPicture), PictureNamed(hc ? t.highContrastMissedStarPicture : t.missedStarPicture)},
        LevelButton::Words{t.levelNumber, t.levelStars});

    content->AddComponent<LevelContainer>(b.levels, b.prefs, buttonTemplate);
    auto& back = b.ui.BackButton(page, b.nav);
    // With no level to focus, the way back is the control said after the page.
    if (b.levels.GetLevels().empty()) Prefer(page, {&back.Object()});
}

} // namespace

SceneObject& NewPage(MenuBuild& b, MenuPageId id, const char* name, const PageText& text,
                     std::shared_ptr<const engine::Picture> art) {
    auto& page = b.ui.Page(b.canvas, name, text.title, std::move(art));
    if (!text.line.empty()) b.ui.Line(page, "Line", text.line, 140, 220);
    page.AddComponent<MenuPage>(MenuPage::Settings{id, text.title, text.line});
    b.nav.AddPage(id, page);
    return page;
}

// Names the elements of a page that should get the focus when it is shown. They are plain
// pointers, so they have to live as long as the page; the builders pass objects that sit on the
// page itself.
void Prefer(SceneObject& page, std::vector<SceneObject*> elements) {
    page.AddComponent<DefaultAccessibleElement>(std::move(elements));
}

void Summarise(SceneObject& page, std::vector<SceneObject*> texts) {
    page.GetComponent<MenuPage>()->SetSummary(std::move(texts));
}

void ReadLineByLine(SceneObject& page) { page.GetComponent<engine::FocusGroup>()->reading = true; }

// A high-contrast pop-up's distance from the screen's edges: as near as it goes, to give its larger
// words the most room.
constexpr float POP_UP_MARGIN = 12;
constexpr float POP_UP_SIDE = 24;     // the normal look's
// A high-contrast pop-up's buttons are made tall enough for their larger words at once, so the text
// above is laid out clear of them.
constexpr float POP_UP_HIGH_CONTRAST_ROW = 120;
// Its title's box, likewise, so the text below starts where it was placed.
constexpr float POP_UP_TITLE = 80, POP_UP_HIGH_CONTRAST_TITLE = 150;
constexpr float POP_UP_TITLE_TOP = 24, POP_UP_TEXT_GAP = 4;
// The room between the text's box and the buttons; the high-contrast look keeps a margin inside each
// text box it grows, so it needs none.
constexpr float POP_UP_TEXT_BOTTOM_GAP = 10;

PopUp& BuildPopUp(MenuBuild& b, const char* name, const PopUpText& text, const char* secondButton,
                  std::function<void()> onSecond) {
    engine::World& world = b.world;
    MenuWidgets& ui = b.ui;
    auto& root = world.CreateObject(name, &b.canvas);
    root.SetActive(false);   // shown by whoever owns it
    root.AddComponent<engine::RectTransform>().StretchToParent();
    root.AddComponent<engine::Image>(engine::Color{0, 0, 0, 0.6f});
    root.AddComponent<engine::FocusGroup>(true);
    // The high-contrast look's larger words take the whole height of the screen, so even a long
    // text wraps above the buttons.
    const float top = ui.HighContrast() ? POP_UP_MARGIN : H() * 0.18f;
    const float height = ui.HighContrast() ? H() - 2 * POP_UP_MARGIN : H() * 0.6f;
    auto& panel = engine::UiFactory::MakePanel(world, root, "Panel", {0, top, 0, height}, ui.PopUpPanel());
    const float side = ui.HighContrast() ? POP_UP_MARGIN : POP_UP_SIDE;
    panel.GetComponent<engine::RectTransform>()->StretchWidth(side, side);
    const float titleTop = ui.HighContrast() ? POP_UP_MARGIN : POP_UP_TITLE_TOP;
    const float titleHeight = ui.HighContrast() ? POP_UP_HIGH_CONTRAST_TITLE : POP_UP_TITLE;
    auto& title = engine::UiFactory::MakeLabel(world, panel, "Title", {0, titleTop, 0, titleHeight}, text.title, 38);
    title.Object().GetComponent<engine::RectTransform>()->StretchWidth(24, 24);
    title.Style().color = ui.Text();
    const float rows = secondButton ? 2 : 1;
    const float row = ui.HighContrast() ? POP_UP_HIGH_CONTRAST_ROW : MenuWidgets::ROW_HEIGHT;
    const float buttonsTop = height - rows * (row + 16) - 8;
    const float textTop = titleTop + titleHeight + POP_UP_TEXT_GAP;
    const float textBottom = buttonsTop - (ui.HighContrast() ? 0 : POP_UP_TEXT_BOTTOM_GAP);
    ui.Line(panel, "Text", text.text, textTop, textBottom - textTop);
    auto& popUp = root.AddComponent<PopUp>(b.audio, b.audio.GetSfx("Pop Up Open"), b.audio.GetSfx("Pop Up Close"));
    auto place = [&](engine::Button& button, float y) {
        auto* rt = button.Object().GetComponent<engine::RectTransform>();
        rt->SetLocalRect({0, y, 0, row});
        rt->StretchWidth(MenuWidgets::SIDE_INSET, MenuWidgets::SIDE_INSET);
    };
    auto& close = ui.MakeButton(panel, text.close, nullptr);
    close.Object().SetName(std::string(name) + " Close");
    place(close, buttonsTop);
    close.OnClick.Add([&popUp] { popUp.Close(); });
    if (secondButton) {
        auto& second = ui.MakeButton(panel, secondButton, nullptr);
        second.Object().SetName(std::string(name) + " " + secondButton);
        place(second, buttonsTop + row + 16);
        second.OnClick.Add([&popUp, onSecond] {
            popUp.Close();
            if (onSecond) onSecond();
        });
    }
    // Read from the top once its open sound (or nothing) has played; the focus then goes back to
    // its first button, so Enter closes it.
    root.AddComponent<ReadOnShow>(0.3f);
    b.nav.AddPopUp(popUp);
    return popUp;
}

// Where the next menu opens when it is built anew on purpose (a new language, the other look): its
// pages, bottom first, and the name of the control of the top page the focus lands on.
struct Reopening {
    std::vector<MenuPageId> pages;
    std::string control;
};
Reopening& NextReopening() {
    static Reopening next;
    return next;
}

// The menu: every page at once, one shown at a time (MenuNavigator), and the start-up pop-ups.
// Coming back from a run, the page that started it is shown again (the level select, or the
// endless page), with the pages that led there beneath it for the way back.
void BuildMenuScene(engine::World& world, engine::Scene&) {
    const MenuTexts texts = MenuTexts::Load();
    const MenuPageTexts pages = MenuPageTexts::Load();
    Audio& audio = App::Audio();
    Preferences& prefs = App::Preferences();

    auto& canvas = engine::UiFactory::MakeCanvas(world, "Menu Canvas");
    MenuWidgets ui(world, audio, texts, prefs.HighContrast());
    canvas.AddComponent<engine::Image>(ui.Background()).SetRaycastTarget(false);
    auto& nav = canvas.AddComponent<MenuNavigator>();

    MenuBuild b{world, ui, nav, canvas, texts, pages, audio, prefs, App::Hats(), App::Levels(), {}, {}, {}};
    b.startLevel = [](std::shared_ptr<const Level> level) {
        App::SetSelectedLevel(level);
        App::SceneSwitcher().SwitchToGameScene(*level);
    };
    b.reloadMenuAt = [](MenuPageId page, const std::string& control) {
        App::SetSelectedLevel(nullptr);
        NextReopening() = {{MenuPageId::Main, page}, control};
        App::SceneSwitcher().SwitchToScene("Menu");
    };
    b.reloadMenu = [] {
        // A fresh start: the menu opens on its main page, as after a first launch.
        App::SetSelectedLevel(nullptr);
        App::SceneSwitcher().SwitchToScene("Menu");
    };

    BuildMainPage(b);
    BuildGameModePage(b);
    BuildLevelSelectPage(b);
    BuildEndlessPage(b);
    BuildHatsPage(b);
    BuildMusicRoomPage(b);
    BuildOptionsPage(b);
    BuildInstructionsPage(b);
    BuildAboutPage(b);
    BuildCreditsPage(b);
    BuildKeysPage(b);
    BuildSoundGalleryPage(b);

    PopUp& storyFinished = BuildPopUp(b, "Story Finished Pop Up", texts.storyFinished);
    PopUp& endlessUnlocked = BuildPopUp(b, "Endless Unlocked Pop Up", texts.endlessUnlocked);

    if (Reopening& reopening = NextReopening(); !reopening.pages.empty()) {
        nav.SetStartPages(reopening.pages);
        nav.FocusOnStart(reopening.control);
        reopening = {};
    } else if (const auto& played = App::SelectedLevel()) {
        nav.SetStartPages({MenuPageId::Main, MenuPageId::GameMode,
                           IsEndless(*played) ? MenuPageId::Endless : MenuPageId::LevelSelect});
    }

    // Low-vision players get the whole menu in white on black, its text half as large again.
    if (ui.HighContrast()) HighContrastLook::Apply(canvas, HIGH_CONTRAST_TEXT_SCALE);

    auto& manager = world.CreateObject("Menu Manager", &canvas);
    manager.AddComponent<MenuManager>(MenuManager::Services{&audio, &prefs, &App::SceneSwitcher()}, &storyFinished,
                                      &endlessUnlocked);
}

} // namespace earshot
