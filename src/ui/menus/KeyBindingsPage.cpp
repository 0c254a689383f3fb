/*
 * Shows the bindings held by the input router and changes them through it, keeping no copy of its
 * own. A button's press leads to AwaitKey, which hands the router a callback; the next key arrives
 * in HandleKey, which binds or refuses it, redraws the rows and speaks the result. The waiting
 * flag is true while that callback is pending, and leaving the page or resetting the keys uses it
 * to withdraw the callback.
 */
#include "ui/menus/KeyBindingsPage.h"

#include "engine/accessibility/AccessibleElement.h"
#include "engine/accessibility/ScreenReader.h"
#include "engine/input/InputRouter.h"
#include "engine/input/KeyBindings.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextFormat.h"

namespace earshot {

namespace {
// Sets the visible text and the spoken label together, so the two cannot differ; either is skipped
// if the button lacks it.
void SetButtonText(engine::Button& button, const std::string& text) {
    if (auto* child = button.Object().FindChild("Text")) {
        if (auto* label = child->GetComponent<engine::Label>()) label->SetText(text);
    }
    if (auto* element = button.Object().GetComponent<engine::AccessibleElement>()) element->SetLabel(text);
}
} // namespace

KeyBindingsPage::KeyBindingsPage(Parts p, engine::InputRouter& router) : parts(std::move(p)), input(router) {}

// The listeners are added once here, not at each enabling, so reopening the page does not make one
// press count twice.
void KeyBindingsPage::Awake() {
    for (const Row& row : parts.rows) {
        if (!row.button) continue;
        const engine::KeyAction action = row.action;
        row.button->OnClick.Add([this, action] { AwaitKey(action); });
    }
    if (auto* b = parts.resetButton) b->OnClick.Add([this] { ResetToDefaults(); });
}

void KeyBindingsPage::OnEnable() {
    waiting = false;
    Refresh();
}

void KeyBindingsPage::OnDisable() {
    // A page left while it waited (a pad's B, a click on Back) must not keep the next key.
    if (waiting) input.CaptureNextKey(nullptr);
    waiting = false;
}

const KeyBindingsPage::Row* KeyBindingsPage::RowOf(engine::KeyAction action) const {
    for (const Row& row : parts.rows) {
        if (row.action == action) return &row;
    }
    return nullptr;
}

void KeyBindingsPage::Say(const std::string& text) {
    if (auto* reader = engine::ScreenReader::Current()) reader->Speak(text);
}

std::string KeyBindingsPage::KeyName(const engine::KeyId& key) const {
    // A default KeyId stands for an action without a key, which differs from a key whose name is
    // empty: that one is handled in Said.
    return key == engine::KeyId{} ? parts.texts.noKey : Said(key.Name());
}

std::string KeyBindingsPage::Said(const std::string& keyName) const {
    if (keyName.empty()) return parts.texts.unnamedKey;
    for (const auto& word : parts.texts.keyNames)
        if (word.key == keyName) return word.said;
    return keyName;
}

void KeyBindingsPage::Refresh() {
    const engine::KeyBindings& bindings = input.Bindings();
    for (const Row& row : parts.rows) {
        if (row.button) SetButtonText(*row.button, engine::FormatText(parts.texts.row, row.name, KeyName(bindings.KeyFor(row.action))));
    }
}

void KeyBindingsPage::AwaitKey(engine::KeyAction action) {
    const Row* row = RowOf(action);
    if (!row) return;
    waiting = true;
    if (row->button) SetButtonText(*row->button, engine::FormatText(parts.texts.waiting, row->name));
    // Names the current key, since that is what Escape will keep.
    Say(engine::FormatText(parts.texts.prompt, row->name, KeyName(input.Bindings().KeyFor(action))));
    input.CaptureNextKey([this, action](const engine::KeyEvent& key) { HandleKey(action, key); });
}

void KeyBindingsPage::HandleKey(engine::KeyAction action, const engine::KeyEvent& key) {
    // The wait ends with this one key, whatever comes of it; after a refusal the button must be
    // pressed again.
    waiting = false;
    const Row* row = RowOf(action);
    const std::string name = row ? row->name : std::string(engine::KeyActionName(action));
    engine::KeyBindings& bindings = input.Bindings();
    const engine::KeyId id = engine::KeyId::Of(key);
    std::string said;
    // Tested before Bind, so Escape can never become an action's key from this page.
    if (key.key == engine::Key::Escape) {
        said = engine::FormatText(parts.texts.kept, name, KeyName(bindings.KeyFor(action)));
    } else {
        const auto result = bindings.Bind(action, id);
        switch (result.outcome) {
        case engine::KeyBindings::Outcome::Bound:
        // Pressing the key the action already has is confirmed just like a new one.
        case engine::KeyBindings::Outcome::Unchanged:
            said = engine::FormatText(parts.texts.bound, name, Said(id.Name()));
            break;
        case engine::KeyBindings::Outcome::InUse: {
            // The conflict is the action holding the key: if Up belongs to "Swipe up", the default
            // text gives "Up is already used by Swipe up." An action without a row goes by its
            // built-in name.
            const Row* holder = RowOf(result.conflict);
            said = engine::FormatText(parts.texts.inUse, Said(id.Name()),
                                      holder ? holder->name : std::string(engine::KeyActionName(result.conflict)));
            break;
        }
        case engine::KeyBindings::Outcome::Reserved:
            said = engine::FormatText(parts.texts.reserved, Said(id.Name()));
            break;
        }
    }
    // Needed after a refusal or Escape too, as the button still shows the waiting text.
    Refresh();
    Say(said);
}

void KeyBindingsPage::ResetToDefaults() {
    // Without this, the next key pressed would still be bound to the awaited action, right after
    // the defaults came back.
    if (waiting) input.CaptureNextKey(nullptr);
    waiting = false;
    input.Bindings().ResetToDefaults();
    Refresh();
    Say(parts.texts.reset);
}

} // namespace earshot
