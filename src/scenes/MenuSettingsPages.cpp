// The menu's pages that change what the game does: the options, the hats, the music room and the
// endless challenge's page.
#include <algorithm>
#include <map>
#include <memory>

#include "audio/Audio.h"
#include "content/Hats.h"
#include "content/Level.h"
#include "content/Levels.h"
#include "content/Unlocks.h"
#include "content/Preferences.h"
#include "engine/accessibility/AccessibleElement.h"
#include "engine/accessibility/ScreenReader.h"
#include "engine/app/Screen.h"
#include "engine/draw/Picture.h"
#include "engine/resources/ResourceData.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextFormat.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiCanvas.h"
#include "engine/accessibility/UiFactory.h"
#include "game/App.h"
#include "game/EndlessManager.h"
#include "game/Languages.h"
#include "scenes/MenuBuild.h"
#include "scenes/MenuPageTexts.h"
#include "scenes/MenuTexts.h"
#include "scenes/MenuWidgets.h"
#include "ui/game/HighContrastLook.h"
#include "ui/menus/ButtonSfx.h"
#include "ui/menus/EndlessModePage.h"
#include "ui/menus/GameSpeedSlider.h"
#include "ui/menus/HatSelect.h"
#include "ui/menus/LoadingTexts.h"
#include "ui/menus/MenuNavigator.h"
#include "ui/menus/MusicRoom.h"
#include "ui/menus/LookSwitch.h"
#include "ui/menus/Options.h"
#include "ui/menus/PopUp.h"
#include "ui/menus/SettingSwitch.h"
#include "ui/menus/ToggleSfx.h"

namespace earshot {

namespace {

using engine::SceneObject;

// Read anew at each call, so a page is laid out for the screen height at the moment it is built.
float H() { return static_cast<float>(engine::Screen::Height()); }

constexpr float LIST_TOP = 140;
constexpr float SLIDER_STEP = 0.1f, SLIDER_LARGE_STEP = 0.25f;

// A scroll view filling the page between its title and its Back button; returns its content.
SceneObject& ScrollingList(MenuBuild& b, SceneObject& page, float top) {
    // The Back button starts at H() - ROW_HEIGHT - 40, so the list ends 20 above it. The caller's
    // top must lie above this line, or the view has no height left.
    const float bottom = H() - MenuWidgets::ROW_HEIGHT - 60;
    auto& view = engine::UiFactory::MakeScrollView(b.world, page, "List", {0, top, 300, bottom - top});
    // The 300 in the rect only fills the field: the width comes from stretching between the two
    // insets.
    view.Object().GetComponent<engine::RectTransform>()->StretchWidth(MenuWidgets::SIDE_INSET / 2, MenuWidgets::SIDE_INSET / 2);
    // The returned reference rests on MakeScrollView naming its inner object "Content".
    SceneObject* content = view.Object().FindChild("Content");
    return *content;
}

// The text serves as object name and as label. The options page reads the name back to find a
// switch again after the menu is rebuilt. Each switch is built off; showing the stored value is
// left to the component that is handed it.
engine::Toggle& Switch(MenuBuild& b, SceneObject& list, const std::string& text) {
    auto& toggle = engine::UiFactory::MakeToggle(b.world, list, text, {0, 0, 300, MenuWidgets::ROW_HEIGHT - 8}, text, false);
    if (auto* t = toggle.Object().FindChild("Text")) t->GetComponent<engine::Label>()->Style().color = b.ui.Text();
    toggle.Object().AddComponent<ToggleSfx>(b.audio, b.audio.GetSfx("Toggle On"), b.audio.GetSfx("Toggle Off"));
    return toggle;
}

// Makes two objects in the list, the visible words first and the slider after them. The words'
// object takes the suffix " Label", which leaves the plain text as the slider's own name.
engine::Slider& LabelledSlider(MenuBuild& b, SceneObject& list, const std::string& text) {
    auto& label = engine::UiFactory::MakeLabel(b.world, list, text + " Label", {0, 0, 300, 36}, text, MenuWidgets::TEXT_SIZE, false);
    label.Style().color = b.ui.Text();
    auto& slider = engine::UiFactory::MakeSlider(b.world, list, text, {0, 0, 300, 48}, text);
    slider.SetKeyStep(SLIDER_STEP);
    slider.SetLargeStep(SLIDER_LARGE_STEP);
    return slider;
}

// Pictures by name from the "Pictures" folder, decoded once per menu scene.
std::shared_ptr<const engine::Picture> Picture(const std::string& name) {
    // Being static, the map outlives the page that filled it, so a menu built anew finds its
    // pictures here. It has no lock: call this from one thread.
    static std::map<std::string, std::shared_ptr<const engine::Picture>> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::shared_ptr<const engine::Picture> picture;
    if (auto loaded = engine::Resources::Global().LoadPicture("Pictures", name)) {
        picture = std::make_shared<const engine::Picture>(std::move(*loaded));
    }
    // A failed load is stored too, as a null pointer. Later calls for that name return null at
    // once without trying the resources again.
    cache.emplace(name, picture);
    return picture;
}

} // namespace

// Adds the controls to the list in reading order and collects pointers to them in parts, which the
// Options component receives at the end. High contrast, reduced motion, short announcements and
// game speed are not in parts: each has a component of its own that works on the preferences.
void BuildOptionsPage(MenuBuild& b) {
    const MenuPageTexts& t = b.pages;
    // Only the title is passed on, with no line after it; the list starts at LIST_TOP, right under
    // the title.
    auto& page = NewPage(b, MenuPageId::Options, "Options Page", PageText{b.texts.optionsPage.title, ""});
    auto& list = ScrollingList(b, page, LIST_TOP);
    Options::Parts parts;
    // Language, first: each press moves to the next language, kept at once; the menu is built anew in it
    // and opens on this page again.
    auto& languages = Languages::Instance();
    // The handler captures the preferences and the world themselves and a copy of the reload
    // callback, never b, so a press does not depend on the MenuBuild still existing.
    b.ui.MakeButton(list, engine::FormatText(t.language, languages.NameOf(languages.Current())),
                    [&prefs = b.prefs, &world = b.world, reopen = b.reloadMenuAt] {
                        auto& all = Languages::Instance();
                        const auto& codes = all.Available();
                        auto it = std::find(codes.begin(), codes.end(), all.Current());
                        // Steps on by one and wraps round. With codes en, fr, de: fr gives de, and
                        // de, being last, gives en. A current code that is not in the list also
                        // gives the first. The list must not be empty.
                        const std::string next = (it == codes.end() || it + 1 == codes.end()) ? codes.front() : *(it + 1);
                        Preferences::SetLanguage(next);
                        prefs.SaveChanges();
                        // Must come before the loads below, which read the content's texts in the
                        // chosen language.
                        all.Choose(next);
                        // The content read at start-up holds its texts: read again in the new language.
                        const auto& resources = engine::Resources::Global();
                        App::Levels().Load(resources, world.App().IsDevMode());
                        App::Hats().Load(resources);
                        App::Unlocks().Load(resources);
                        // The selected hat was taken from the content as read before, so it is
                        // replaced by the freshly loaded one. If no stored hat is found, the
                        // selection stays as it is.
                        if (auto worn = App::Hats().StoredHat()) App::SetSelectedHat(std::move(worn));
                        // Last, because the rebuilt pages show the content loaded just above.
                        // Without a callback the page stays up with the texts it was built with.
                        if (reopen) reopen(MenuPageId::Options, "");
                    })
        .Object()
        .SetName("Language");
    parts.introductionToggle = &Switch(b, list, t.introduction);
    parts.spellCueToggle = &Switch(b, list, t.spellCue);
    parts.narrowStereoFieldToggle = &Switch(b, list, t.narrowStereo);
    parts.monoToggle = &Switch(b, list, t.mono);
    parts.laneSoundsToggle = &Switch(b, list, t.laneMarks);
    parts.headphonesToggle = &Switch(b, list, t.headphones);
    parts.musicVolumeSlider = &LabelledSlider(b, list, t.musicVolume);
    parts.effectsVolumeSlider = &LabelledSlider(b, list, t.effectsVolume);
    parts.speechVolumeSlider = &LabelledSlider(b, list, t.speechVolume);
    parts.speechRateSlider = &LabelledSlider(b, list, t.speechRate);
    AddControlsToOptions(b, page, list);
    Preferences& prefs = b.prefs;
    // Kept in a variable because the switch's object name is needed further down, to return the
    // focus to it after the look changes.
    auto& highContrast = Switch(b, list, t.highContrast);
    // The getter and setter are what tie a LookSwitch to one preference, so the page can carry two
    // of them, this one and the one for reduced motion.
    page.AddComponent<LookSwitch>(highContrast, [&prefs] { return prefs.HighContrast(); },
                                  [&prefs](bool on) { prefs.SetHighContrast(on); });
    page.AddComponent<LookSwitch>(Switch(b, list, t.reduceMotion), [&prefs] { return prefs.ReduceMotion(); },
                                  [&prefs](bool on) { prefs.SetReduceMotion(on); });
    auto& brief = Switch(b, list, t.shortAnnouncements);
    // These functions capture nothing: the preferences are handed in by the SettingSwitch. The
    // third one brings the change to the running screen reader, which would otherwise keep its old
    // way of speaking.
    brief.Object().AddComponent<SettingSwitch>(
        brief, b.prefs,
        SettingSwitch::Setting{[](const Preferences& p) { return p.ShortAnnouncements(); },
                               [](Preferences& p, bool on) { p.SetShortAnnouncements(on); },
                               [](bool on) {
                                   // There may be no current screen reader, and then there is
                                   // nothing to tell.
                                   if (auto* reader = engine::ScreenReader::Current()) reader->SetShortDescriptions(on);
                               }});
    auto& speed = LabelledSlider(b, list, t.gameSpeed);
    speed.Object().AddComponent<GameSpeedSlider>(speed, b.prefs);
    // No click handler here or on the next button: the Options component gets both through parts.
    parts.defaultSettingsButton = &b.ui.MakeButton(list, t.defaultSettings, nullptr);
    parts.resetProgressButton = &b.ui.MakeButton(list, t.resetProgress, nullptr);
    parts.rateSample = t.rateSample;
    parts.headphonesFailed = t.headphonesFailed;
    parts.progressErased = t.progressErased;
    b.ui.BackButton(page, b.nav);
    parts.musicMutedPopUp = &BuildPopUp(b, "Music Muted Pop Up", t.musicMuted);
    // "Cancel" comes first, where the focus lands: one press must never lose everything.
    // The pop-up is built before the page's Options component, which it calls back.
    auto slot = std::make_shared<Options*>(nullptr);
    // The handler holds a copy of the shared slot, not the component. The slot is null now and is
    // filled once Options has been added, and the handler then sees the new value. Capturing the
    // local by reference would dangle after this function returns.
    parts.resetConfirmPopUp = &BuildPopUp(b, "Reset Confirm Pop Up", t.resetConfirm, t.erase.c_str(), [slot] {
        if (*slot) (*slot)->ResetProgress();
    });
    // The name is copied, since the rebuild replaces the very switch it is taken from. The
    // reopened page can then put the focus back on the high contrast switch.
    auto reloadInNewLook = [reopen = b.reloadMenuAt, name = highContrast.Object().Name()] {
        if (reopen) reopen(MenuPageId::Options, name);
    };
    *slot = &page.AddComponent<Options>(parts, Options::Services{&b.prefs, &b.audio, b.reloadMenu, reloadInNewLook});
    // The focus prefers the introduction switch, although the Language button stands before it in
    // the list.
    Prefer(page, {&parts.introductionToggle->Object()});
}

// Builds the page from top to bottom at fixed heights, then hands the widgets as Parts and the
// game's state as Services to HatSelect, which does the work.
void BuildHatsPage(MenuBuild& b) {
    const MenuPageTexts& t = b.pages;
    auto& page = NewPage(b, MenuPageId::Hats, "Hats Page", PageText{b.texts.hatsPage.title, ""});
    HatSelect::Parts parts;
    auto& count = b.ui.Line(page, "Hats Unlocked", t.hatsUnlocked, LIST_TOP, 40);
    // The spoken label gets the same pattern as the shown text, so both can carry the same
    // numbers.
    count.Object().GetComponent<engine::AccessibleElement>()->SetLabelFormat(t.hatsUnlocked);
    parts.hatsUnlocked = &count;
    auto& name = engine::UiFactory::MakeLabel(b.world, page, "Hat Name", {0, LIST_TOP + 50, 0, 56}, "", 36);
    name.Object().GetComponent<engine::RectTransform>()->StretchWidth(MenuWidgets::SIDE_INSET, MenuWidgets::SIDE_INSET);
    name.Style().color = b.ui.Text();
    parts.hatName = &name;
    // The picture's height follows the screen and pushes the description down. On a screen 1000
    // high it is 220: the picture runs from 256 to 476 and the description from 490 to 670.
    const float picture = H() * 0.22f;
    auto& image = engine::UiFactory::MakePanel(b.world, page, "Hat Picture", {0, LIST_TOP + 116, picture, picture});
    image.GetComponent<engine::RectTransform>()->StretchWidth(MenuWidgets::SIDE_INSET * 3, MenuWidgets::SIDE_INSET * 3);
    parts.hatImage = &image.AddComponent<engine::Image>();
    parts.hatDescription = &b.ui.Line(page, "Hat Description", "", LIST_TOP + 130 + picture, 180);
    // This top lies one row and 40 above the Back button's, which leaves room for exactly one
    // button in the column.
    auto& column = b.ui.Column(page, H() - 2 * MenuWidgets::ROW_HEIGHT - 80);
    parts.changeHatButton = &b.ui.MakeButton(column, t.changeHat, nullptr);
    b.ui.BackButton(page, b.nav);
    // The pointers below are not owned: the hats, preferences and audio must outlive the page.
    HatSelect::Services services;
    services.hats = &b.hats;
    services.preferences = &b.prefs;
    services.audio = &b.audio;
    // Asks App at each call instead of keeping the hat worn at build time, so a change made
    // elsewhere is seen.
    services.wornHat = [] { return App::SelectedHat(); };
    services.wear = [](HatSelect::Hat hat) { App::SetSelectedHat(std::move(hat)); };
    // In high contrast the hat is shown as its white shape on the black page.
    services.picture = [highContrast = b.ui.HighContrast()](const std::string& sprite) {
        // The look is copied when the page is built; switching it on the options page rebuilds the
        // menu, which makes this function anew. Only the original picture comes from the cache,
        // and the silhouette is requested again at each call.
        return highContrast ? HighContrastLook::Silhouette(Picture(sprite)) : Picture(sprite);
    };
    page.AddComponent<HatSelect>(parts, services);
    // The hat worn and what it does are heard as the page opens; the focus waits on the button.
    Summarise(page, {&name.Object(), &parts.hatDescription->Object(), &count.Object()});
    Prefer(page, {&parts.changeHatButton->Object()});
}

// The two lines at the top and the list are built here, but no track buttons: MusicRoom gets the
// empty list as container and a template for them.
void BuildMusicRoomPage(MenuBuild& b) {
    const MenuPageTexts& t = b.pages;
    auto& page = NewPage(b, MenuPageId::MusicRoom, "Music Room Page", PageText{b.texts.musicRoomPage.title, ""});
    MusicRoom::Parts parts;
    auto& now = b.ui.Line(page, "Now Playing", t.nowPlaying, LIST_TOP, 44);
    parts.nowPlaying = &now;
    auto& count = b.ui.Line(page, "Tracks Unlocked", t.tracksUnlocked, LIST_TOP + 48, 40);
    count.Object().GetComponent<engine::AccessibleElement>()->SetLabelFormat(t.tracksUnlocked);
    parts.tracksUnlockedText = &count;
    // Starts at 240, below the two lines, which end at 184 and 228.
    auto& list = ScrollingList(b, page, LIST_TOP + 100);
    // "3 of 14" is the third track of fourteen: Back is no track.
    list.AddComponent<engine::FocusGroup>().countedApart = true;
    parts.musicButtonsContainer = &list;

    // Put together by hand as a template, outside the page, so MenuWidgets::MakeButton does not
    // run for it and its size, text colour and label are set here.
    auto& button = b.world.CreateTemplate("Track Button");
    button.AddComponent<engine::RectTransform>(engine::Rect{0, 0, 300, MenuWidgets::ROW_HEIGHT});
    button.AddComponent<engine::Button>();
    auto& text = b.world.CreateObject("Text", &button);
    text.AddComponent<engine::RectTransform>().StretchToParent({12, 4, 12, 4});
    text.AddComponent<engine::Label>(t.trackText, MenuWidgets::TEXT_SIZE).Style().color = b.ui.Text();
    // Shown text and spoken label have separate patterns, so a track can be announced in other
    // words than it is written.
    button.AddComponent<engine::AccessibleElement>(t.trackLabel, engine::AccessibleRole::Button);
    parts.musicButtonTemplate = &button;
    b.ui.BackButton(page, b.nav);
    parts.volumePopUp = &BuildPopUp(b, "Volume Pop Up", t.volume);
    parts.musicRoomPopUp = &BuildPopUp(b, "Locked Tracks Pop Up", t.lockedTracks);
    // Added after the pop-ups, when every part is set. If the loading texts cannot be read, a
    // default LoadingTexts supplies the words.
    page.AddComponent<MusicRoom>(parts, b.audio, b.prefs)
        .SetLoadingText(engine::Resources::Global().LoadData<LoadingTexts>("data", "scene-switching").value_or(LoadingTexts{}).loading);
    Prefer(page, {&now.Object()});
}

// Unlike the other pages here, this one passes its whole PageText, line included, so the score
// starts as low as 360 to leave room for it.
void BuildEndlessPage(MenuBuild& b) {
    const MenuPageTexts& t = b.pages;
    auto& page = NewPage(b, MenuPageId::Endless, "Endless Page", b.texts.endlessPage);
    auto& score = b.ui.Line(page, "High Score", t.hiScore, 360, 50);
    score.SetFontSize(34);
    auto& column = b.ui.Column(page, 440);
    // Built without a handler: EndlessModePage receives the button in its parts and the means to
    // start a level in its services.
    auto& begin = b.ui.MakeButton(column, b.texts.beginEndless, nullptr);
    b.ui.BackButton(page, b.nav);
    // Filled by position, so the order must match the fields of Parts. The two pop-ups have the
    // same type, and swapping them would still compile.
    EndlessModePage::Parts parts{&score, &begin, &BuildPopUp(b, "Endless Explained Pop Up", t.endlessExplained),
                                 &BuildPopUp(b, "Spoiler Pop Up", t.spoiler)};
    EndlessModePage::Services services;
    services.preferences = &b.prefs;
    services.hats = &b.hats;
    services.wornHat = [] { return App::SelectedHat(); };
    services.startLevel = b.startLevel;
    services.newChallenge = EndlessManager::NewChallenge;
    page.AddComponent<EndlessModePage>(parts, services);
    // The high score is part of what is heard as the page opens, while the focus goes to the Begin
    // button.
    Summarise(page, {&score.Object()});
    Prefer(page, {&begin.Object()});
}

} // namespace earshot
