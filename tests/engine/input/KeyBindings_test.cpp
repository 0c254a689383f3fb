// The keys of play the player chooses: which key plays which action, and which keys are refused.
#include <gtest/gtest.h>

#include "engine/input/KeyBindings.h"
#include "engine/input/KeyNames.h"

namespace {

using engine::Key;
using engine::KeyAction;
using engine::KeyBindings;
using engine::KeyId;

// ActionFor answers alike for an action's main key and its second key: Up and W both give SwipeUp,
// Space and Enter both give Press. A key that plays nothing gives nullopt.
TEST(KeyBindings, TheDefaultsAndTheSecondKeysPlayTheirActions) {
    KeyBindings b;
    const struct {
        KeyId key;
        std::optional<KeyAction> action;
    } cases[] = {
        {KeyId::Named(Key::Up), KeyAction::SwipeUp},    {KeyId::Letter('w'), KeyAction::SwipeUp},
        {KeyId::Named(Key::Left), KeyAction::SwipeLeft}, {KeyId::Letter('a'), KeyAction::SwipeLeft},
        {KeyId::Named(Key::Space), KeyAction::Press},    {KeyId::Named(Key::Enter), KeyAction::Press},
        {KeyId::Letter('p'), KeyAction::Pause},          {KeyId::Named(Key::Digit2), KeyAction::ReadOut2},
        {KeyId::Letter('k'), std::nullopt},              {KeyId::Named(Key::Escape), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(b.ActionFor(c.key), c.action) << c.key.Name();
}

TEST(KeyBindings, ABoundKeyMovesTheActionAndASecondKeyYieldsToIt) {
    KeyBindings b;
    int changes = 0;
    b.OnChanged.Add([&] { ++changes; });
    EXPECT_EQ(b.Bind(KeyAction::SwipeUp, KeyId::Letter('i')).outcome, KeyBindings::Outcome::Bound);
    EXPECT_EQ(b.ActionFor(KeyId::Letter('i')), KeyAction::SwipeUp);
    // Binding moves the main key rather than adding one, so Up is left without an action.
    EXPECT_EQ(b.ActionFor(KeyId::Named(Key::Up)), std::nullopt);
    // W was only a second key: binding it to another action takes it over.
    EXPECT_EQ(b.Bind(KeyAction::Pause, KeyId::Letter('w')).outcome, KeyBindings::Outcome::Bound);
    EXPECT_EQ(b.ActionFor(KeyId::Letter('w')), KeyAction::Pause);
    EXPECT_EQ(b.ActionFor(KeyId::Letter('p')), std::nullopt);
    // One notice for each successful Bind, even though the second also took W over from its former
    // role.
    EXPECT_EQ(changes, 2);
}

TEST(KeyBindings, AKeyInUseOrKeptIsRefusedAndChangesNothing) {
    KeyBindings b;
    int changes = 0;
    b.OnChanged.Add([&] { ++changes; });
    // Space is the main key of Press, so unlike a second key it does not yield; the result names
    // the action that holds it.
    const auto inUse = b.Bind(KeyAction::SwipeUp, KeyId::Named(Key::Space));
    EXPECT_EQ(inUse.outcome, KeyBindings::Outcome::InUse);
    EXPECT_EQ(inUse.conflict, KeyAction::Press);
    // Enter already plays Press, yet it cannot be made the main key even of Press: a kept key is
    // refused whichever action asks for it.
    for (Key kept : {Key::Enter, Key::F2, Key::F11, Key::Control, Key::Escape, Key::Backspace}) {
        EXPECT_EQ(b.Bind(KeyAction::Press, KeyId::Named(kept)).outcome, KeyBindings::Outcome::Reserved);
    }
    // Binding an action to the key it already has is told apart from both success and refusal, and
    // it raises no OnChanged.
    EXPECT_EQ(b.Bind(KeyAction::Press, KeyId::Named(Key::Space)).outcome, KeyBindings::Outcome::Unchanged);
    EXPECT_EQ(b.KeyFor(KeyAction::SwipeUp), KeyId::Named(Key::Up));
    EXPECT_EQ(b.KeyFor(KeyAction::Press), KeyId::Named(Key::Space));
    EXPECT_EQ(changes, 0);
}

TEST(KeyBindings, ResetBringsEveryDefaultBack) {
    KeyBindings b;
    b.Bind(KeyAction::SwipeUp, KeyId::Letter('i'));
    b.Bind(KeyAction::ReadOut1, KeyId::Named(Key::Tab));
    b.ResetToDefaults();
    // Goes over every action, so the ones left alone must also still be on their defaults.
    for (KeyAction a : engine::kKeyActions) EXPECT_EQ(b.KeyFor(a), KeyBindings::DefaultKey(a));
}

TEST(KeyBindings, EveryKeyNameReadsBackAsTheSameKey) {
    for (KeyId key : {KeyId::Named(Key::Up), KeyId::Named(Key::PageUp), KeyId::Named(Key::PageDown), KeyId::Named(Key::Enter),
                      KeyId::Named(Key::Space), KeyId::Named(Key::Digit3), KeyId::Named(Key::Home), KeyId::Letter('q'),
                      KeyId::Letter('w')}) {
        // Parse does not give a KeyId itself; KeyId::Of turns its result back into one for the
        // comparison.
        auto parsed = engine::KeyNames::Parse(key.Name());
        ASSERT_TRUE(parsed) << key.Name();
        EXPECT_EQ(KeyId::Of(*parsed), key) << key.Name();
    }
    // This also proves the names distinct: if two actions shared a name, reading it back could
    // give only one of them.
    for (KeyAction a : engine::kKeyActions) EXPECT_EQ(engine::KeyActionFromName(engine::KeyActionName(a)), a);
}

} // namespace
