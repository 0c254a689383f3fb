// The keys page, and the two controls it adds to the options page: the Rumble switch and the Keys
// button that opens it.
#include <utility>

#include "audio/Audio.h"
#include "content/Preferences.h"
#include "engine/input/InputRouter.h"
#include "engine/root/Platform.h"
#include "engine/app/Screen.h"
#include "engine/resources/ResourceData.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Toggle.h"
#include "engine/accessibility/UiFactory.h"
#include "scenes/KeysPageTexts.h"
#include "scenes/MenuBuild.h"
#include "scenes/MenuWidgets.h"
#include "ui/menus/KeyBindingsPage.h"
#include "ui/menus/MenuNavigator.h"
#include "ui/menus/RumbleSwitch.h"
#include "ui/menus/ToggleSfx.h"

namespace earshot {

namespace {

// Below the title and the page's short line.
constexpr float KEYS_TOP = 240;
// The pulse the Rumble switch gives when switched on: short and light, like a good hit's.
constexpr float TRY_STRENGTH = 0.4f, TRY_SECONDS = 0.12f;

const KeysPageTexts& Texts() {
    static const KeysPageTexts texts =
        engine::Resources::Global().LoadData<KeysPageTexts>("data", "keys-page").value_or(KeysPageTexts{});
    return texts;
}

} // namespace

void AddControlsToOptions(MenuBuild& b, engine::SceneObject& page, engine::SceneObject& list) {
    const KeysPageTexts& t = Texts();
    auto& toggle = engine::UiFactory::MakeToggle(b.world, list, t.rumble, {0, 0, 300, MenuWidgets::ROW_HEIGHT - 8}, t.rumble, true);
    if (auto* text = toggle.Object().FindChild("Text")) text->GetComponent<engine::Label>()->Style().color = b.ui.Text();
    toggle.Object().AddComponent<ToggleSfx>(b.audio, b.audio.GetSfx("Toggle On"), b.audio.GetSfx("Toggle Off"));
    page.AddComponent<RumbleSwitch>(toggle, b.prefs, [] {
        if (auto* platform = engine::Platform::Current()) platform->Input().Rumble(TRY_STRENGTH, TRY_SECONDS);
    });
    MenuNavigator& nav = b.nav;
    b.ui.MakeButton(list, t.keysButton, [&nav] { nav.Open(MenuPageId::Keys); });
}

void BuildKeysPage(MenuBuild& b) {
    auto* platform = engine::Platform::Current();
    if (!platform) return;   // a menu built without the platform has no keys to choose
    const KeysPageTexts& t = Texts();
    auto& page = NewPage(b, MenuPageId::Keys, "Keys Page", t.page);
    // A scrolling list between the line and Back: nine actions and the reset do not fit a screen.
    const float bottom = static_cast<float>(engine::Screen::Height()) - MenuWidgets::ROW_HEIGHT - 60;
    auto& view = engine::UiFactory::MakeScrollView(b.world, page, "List", {0, KEYS_TOP, 300, bottom - KEYS_TOP});
    view.Object().GetComponent<engine::RectTransform>()->StretchWidth(MenuWidgets::SIDE_INSET / 2, MenuWidgets::SIDE_INSET / 2);
    auto& column = *view.Object().FindChild("Content");
    KeyBindingsPage::Parts parts;
    parts.texts = t.said;
    const std::pair<engine::KeyAction, const std::string*> actions[] = {
        {engine::KeyAction::SwipeUp, &t.swipeUp},   {engine::KeyAction::SwipeDown, &t.swipeDown},
        {engine::KeyAction::SwipeLeft, &t.swipeLeft}, {engine::KeyAction::SwipeRight, &t.swipeRight},
        {engine::KeyAction::Press, &t.press},        {engine::KeyAction::Pause, &t.pause},
        {engine::KeyAction::ReadOut1, &t.readOut1},  {engine::KeyAction::ReadOut2, &t.readOut2},
        {engine::KeyAction::ReadOut3, &t.readOut3}};
    for (const auto& [action, name] : actions) {
        auto& button = b.ui.MakeButton(column, *name, nullptr);
        button.Object().SetName(*name);
        parts.rows.push_back({action, *name, &button});
    }
    parts.resetButton = &b.ui.MakeButton(column, t.resetKeys, nullptr);
    b.ui.BackButton(page, b.nav);
    page.AddComponent<KeyBindingsPage>(parts, platform->Input());
    Prefer(page, {&parts.rows.front().button->Object()});
}

} // namespace earshot
