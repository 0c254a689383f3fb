/*
 * Drives the screen reader with keys, finger events and direct calls on small pages built in code,
 * then compares the focus, the recorded speech and the callbacks with what is expected. The
 * fixture supplies the world, the reader, the UI, the input and a voice that records its
 * utterances. A key moves the focus, and the reading this causes lands in that voice. Where the
 * order of utterances matters, the voice is told to hold what it says until FinishSpeaking, and a
 * frame then lets waiting text out.
 */
#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/accessibility/AccessibleElement.h"
#include "engine/app/Trace.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiCanvas.h"
#include "engine/accessibility/UiFactory.h"
#include "support/PlatformFixture.h"

using engine::AccessibleElement;
using engine::Key;
using engine::UiFactory;
using engine::UtteranceKind;
using Texts = std::vector<std::string>;

namespace {

// A small page, created in a jumbled order so that only geometry can give the reading order:
//   Title
//   [Play] [Endless]      (one row; Endless is a little taller)
//   [x] Music
//   Volume slider
struct SmallPage : testing_support::PlatformFixture {
    // Members are initialised in this order, after the fixture's world, so canvas must stay ahead
    // of the controls made on it. Rectangles are x, y, width, height, with y growing downwards.
    engine::SceneObject& canvas = UiFactory::MakeCanvas(world, "Canvas");
    engine::Slider& volume = UiFactory::MakeSlider(world, canvas, "Volume", {20, 400, 500, 60}, "Volume", 0, 1, 0.4f);
    engine::Toggle& music = UiFactory::MakeToggle(world, canvas, "Music", {20, 300, 500, 70}, "Music", true);
    // Endless starts at y 195 and Play at 200, so sorting by the top edge alone would read Endless
    // first. Their heights overlap from 200 to 280, which makes them one row, and Play at x 20
    // then comes before Endless at x 280.
    engine::Button& endless = UiFactory::MakeButton(world, canvas, "Endless", {280, 195, 240, 90}, "Endless");
    engine::Button& play = UiFactory::MakeButton(world, canvas, "Play", {20, 200, 240, 80}, "Play");
    engine::Label& title = UiFactory::MakeLabel(world, canvas, "Title", {20, 40, 500, 80}, "Earshot");

    Texts OrderNames() {
        Texts out;
        for (auto* e : reader.ElementsInOrder()) out.push_back(e->Object().Name());
        return out;
    }
    // Gives an empty string when nothing has the focus, so a test that expects a name fails on the
    // comparison instead of following a null pointer.
    std::string Focused() {
        auto* e = reader.FocusedElement();
        return e ? e->Object().Name() : "";
    }
};

} // namespace

TEST(ScreenReader, ReadingOrderIsTopToBottomThenLeftToRightAndKeysWalkItWrapping) {
    SmallPage page;
    EXPECT_EQ(page.OrderNames(), (Texts{"Title", "Play", "Endless", "Music", "Volume"}));

    Texts visited;
    // With no focus yet, the first press lands on the first element. Five elements and six presses
    // make the last one show the wrap.
    for (int i = 0; i < 6; ++i) {
        page.Key(Key::Down);
        visited.push_back(page.Focused());
    }
    EXPECT_EQ(visited, (Texts{"Title", "Play", "Endless", "Music", "Volume", "Title"})) << "Down wraps to the top";
    page.Key(Key::Up);
    EXPECT_EQ(page.Focused(), "Volume") << "Up wraps to the bottom";
    page.Key(Key::Home);
    EXPECT_EQ(page.Focused(), "Title");
    page.Key(Key::End);
    EXPECT_EQ(page.Focused(), "Volume");

    // Hiding an element takes it out of the order at once.
    page.endless.Object().SetActive(false);
    EXPECT_EQ(page.OrderNames(), (Texts{"Title", "Play", "Music", "Volume"}));
}

// A list longer than its frame runs on below the page's Back button on screen; it is still read
// as one block where its frame is, so Back comes after the last entry.
TEST(ScreenReader, AScrollingListIsReadAsOneBlockAtItsFrame) {
    testing_support::PlatformFixture page;
    auto& canvas = UiFactory::MakeCanvas(page.world, "Canvas");
    UiFactory::MakeLabel(page.world, canvas, "Title", {20, 20, 500, 60}, "Options");
    auto& list = UiFactory::MakeScrollView(page.world, canvas, "List", {20, 100, 500, 300});
    auto& content = *list.Content();
    Texts expected{"Title"};
    // Eight entries of 80 units need 640 where the frame, starting at 100, shows 300. Stacked,
    // they would run to 740 or beyond, past Back's top at 420, so sorting by height on the page
    // would put Back in the middle of the list.
    for (int i = 0; i < 8; ++i) {
        const std::string name = "Entry " + std::to_string(i);
        UiFactory::MakeButton(page.world, content.Object(), name, {0, 0, 500, 80}, name);
        expected.push_back(name);
    }
    UiFactory::MakeButton(page.world, canvas, "Back", {20, 420, 500, 80}, "Back");
    expected.push_back("Back");
    page.world.RunFrame(1.0 / 60.0);
    Texts order;
    for (auto* e : page.reader.ElementsInOrder()) order.push_back(e->Object().Name());
    EXPECT_EQ(order, expected);
}

TEST(ScreenReader, TheFocusedElementIsSpokenWithItsRoleAndState) {
    SmallPage page;
    page.Key(Key::Down);
    page.Key(Key::Down);
    page.Key(Key::End);
    page.Key(Key::Up);
    // The title is a text, so it is read bare and left out of the count: the page has five
    // elements but four controls, and Play, the second element, is "1 of 4".
    EXPECT_EQ(page.voice->Texts(), (Texts{"Earshot", "Play, 1 of 4", "Volume, slider, 40 percent, 4 of 4", "Music, switch, on, 3 of 4"}));

    // Enter flips the switch, and the whole reading is said again with the new state, although the
    // focus has not moved.
    page.Key(Key::Enter);
    EXPECT_FALSE(page.music.IsOn());
    EXPECT_EQ(page.voice->LastText(), "Music, switch, off, 3 of 4");
    page.Key(Key::Down);
    // Right raises the slider one step, from 0.40 to 0.45 of its range. The focus stays where it
    // is, so the new value is said without the label, role or position.
    page.Key(Key::Right);
    EXPECT_FLOAT_EQ(page.volume.NormalizedValue(), 0.45f);
    EXPECT_EQ(page.voice->LastText(), "45 percent");
}

TEST(ScreenReader, AnUnavailableButtonIsAnnouncedSoAndCannotBeActivated) {
    SmallPage page;
    int clicks = 0;
    page.play.OnClick.Add([&] { ++clicks; });
    // An unavailable button can still take the focus while the reader is on, and it keeps its
    // place in the count: Play stays "1 of 4".
    page.play.SetInteractable(false);
    page.reader.SelectElement(page.play.Object());
    EXPECT_EQ(page.voice->LastText(), "Play, unavailable, 1 of 4");

    // The recording is emptied so that the last text checked below must come from the refused
    // presses, not from the selection above.
    page.voice->Clear();
    page.Key(Key::Enter);
    page.Key(Key::Space);
    EXPECT_FALSE(page.reader.ActivateFocused());
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(page.voice->LastText(), "Play, unavailable, 1 of 4") << "a refused press says why";

    // The focus is still on Play, so making it available again is enough for the next activation
    // to click it.
    page.play.SetInteractable(true);
    EXPECT_TRUE(page.reader.ActivateFocused());
    EXPECT_EQ(clicks, 1);
}

TEST(ScreenReader, WhileReadingIsPausedKeysGoToTheGameNotTheFocus) {
    SmallPage page;
    page.reader.SelectElement(page.play.Object());
    page.reader.PauseReading();
    // Cleared after the selection and the pause, so the emptiness checked below speaks for the two
    // keys alone.
    page.voice->Clear();

    page.Key(Key::Down);
    page.Key(Key::Enter);
    EXPECT_EQ(page.Focused(), "Play");
    EXPECT_TRUE(page.voice->Utterances().empty());

    // The arrow became a synthetic swipe on the touch list instead.
    page.Frame();
    // Two keys were pressed but there is one touch: the arrow made a swipe and Enter added none.
    // Its source is the keyboard, which tells it apart from a finger.
    ASSERT_EQ(page.touches.TouchCount(), 1);
    EXPECT_EQ(page.touches.GetTouch(0).phase, engine::TouchPhase::Began);
    EXPECT_EQ(page.touches.GetTouch(0).id.source, engine::TouchSource::Keyboard);

    // The focus was kept through the pause, so Down goes on from Play to Endless instead of
    // starting at the top.
    page.reader.ResumeReading();
    page.Key(Key::Down);
    EXPECT_EQ(page.Focused(), "Endless");
}

TEST(ScreenReader, WithTheReaderOffKeysVisitOnlyUsableControlsSilently) {
    SmallPage page;
    page.reader.SetEnabled(false);
    page.endless.SetInteractable(false);
    page.voice->Clear();
    Texts visited;
    for (int i = 0; i < 4; ++i) {
        page.Key(Key::Down);
        visited.push_back(page.Focused());
    }
    // The title is skipped because it is a text, and Endless because it is not interactable. Three
    // stops are left, so the fourth press is back at Play. With the reader on, both would have
    // been visited.
    EXPECT_EQ(visited, (Texts{"Play", "Music", "Volume", "Play"}));
    EXPECT_TRUE(page.voice->Utterances().empty());
    page.reader.Speak("Hello");
    EXPECT_TRUE(page.voice->Utterances().empty()) << "a switched-off reader says nothing";
}

TEST(ScreenReader, F2SwitchesTheModeRaisesTheCallbackAndSaysSo) {
    SmallPage page;
    std::vector<bool> changes;
    page.reader.OnAccessibilityModeChanged.Add([&](bool on) { changes.push_back(on); });
    page.Key(Key::F2);
    page.Key(Key::F2);
    // The reader starts switched on, so the first F2 reports false and the second true. The
    // callback gets the new state.
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
    EXPECT_EQ(page.voice->Texts(), (Texts{"Screen reader off", "Screen reader on", "Play, 1 of 4"}))
        << "nothing had the focus: back on, the first control takes it and is read";
    // The reader is already on here, so setting the same state again must leave the count at two.
    page.reader.SetEnabled(true);
    EXPECT_EQ(changes.size(), 2u) << "no change, no callback";

    page.reader.FocusLast();
    page.voice->Clear();
    page.Key(Key::F2);
    page.Key(Key::F2);
    EXPECT_EQ(page.voice->Texts(), (Texts{"Screen reader off", "Screen reader on", "Volume, slider, 40 percent, 4 of 4"}))
        << "back on, the reader says where the focus is";
    EXPECT_EQ(page.voice->Utterances().back().kind, UtteranceKind::Element);
}

TEST(ScreenReader, ReadFromTopReadsEveryElementInOrderOnePerUtterance) {
    SmallPage page;
    // A held utterance counts as still being spoken until FinishSpeaking, which lets the test see
    // that frames alone do not move the reading on.
    page.voice->HoldUtterances(true);
    page.reader.ReadFromTop();
    page.Frame(3);
    EXPECT_EQ(page.voice->Texts(), (Texts{"Earshot"})) << "the next element waits until this one is spoken";
    // The title is already being said. Four rounds bring the other four elements, the fifth ends
    // the last of them, and the sixth shows that nothing follows.
    for (int i = 0; i < 6; ++i) {
        page.voice->FinishSpeaking();
        page.Frame();
    }
    EXPECT_EQ(page.voice->Texts(),
              (Texts{"Earshot", "Play, 1 of 4", "Endless, 2 of 4", "Music, switch, on, 3 of 4", "Volume, slider, 40 percent, 4 of 4"}));
    for (auto& u : page.voice->Utterances()) EXPECT_EQ(u.kind, UtteranceKind::ReadAll);
    EXPECT_FALSE(page.reader.IsReadingAll());
    // The focus travels with the reading, so keys pressed afterwards go on from the last element
    // read.
    EXPECT_EQ(page.Focused(), "Volume");
}

TEST(ScreenReader, ControlSilencesSpeechAndEndsReadingAll) {
    SmallPage page;
    page.voice->HoldUtterances(true);
    page.reader.ReadFromTop();
    page.Key(Key::Control);
    EXPECT_FALSE(page.voice->IsSpeaking());
    EXPECT_FALSE(page.reader.IsReadingAll());
    // Had the reading all merely been silenced, the end of the utterance and these frames would
    // bring the next element. The single text recorded shows that it was ended.
    page.voice->FinishSpeaking();
    page.Frame(3);
    EXPECT_EQ(page.voice->Texts().size(), 1u);
}

TEST(ScreenReader, AnnouncementsAndElementReadingsCutEachOtherOnlyAsAllowed) {
    SmallPage page;
    page.voice->HoldUtterances(true);

    // A text the game marked as not interruptible: focus moves wait behind it, the latest one only.
    page.reader.Speak("Level one", {.interruptible = false});
    // The first press lands on the title and the second on Play. Both readings must wait, and the
    // later replaces the earlier, so "Earshot" is not said at all.
    page.Key(Key::Down);
    page.Key(Key::Down);
    EXPECT_EQ(page.voice->Texts(), (Texts{"Level one"}));
    page.voice->FinishSpeaking();
    page.Frame();
    EXPECT_EQ(page.voice->Texts(), (Texts{"Level one", "Play, 1 of 4"}));

    // An announcement cuts an element reading off when it says so...
    page.reader.Speak("Score: 10");
    EXPECT_EQ(page.voice->LastText(), "Score: 10");
    EXPECT_EQ(page.voice->Utterances().back().options.interruptible, true);
    // ...and otherwise waits for it.
    page.voice->FinishSpeaking();
    page.Key(Key::Down);
    page.reader.Speak("Later", {.interruptsElements = false});
    EXPECT_EQ(page.voice->LastText(), "Endless, 2 of 4");
    page.voice->FinishSpeaking();
    page.Frame();
    EXPECT_EQ(page.voice->LastText(), "Later");
}

TEST(ScreenReader, AnAlertCutsInAndNothingOrdinaryCutsAnAlert) {
    // Each case puts one situation before the alert and one request during it. Then the texts are
    // compared in the order they started, along with the pairs of what was cut and what cut it.
    constexpr engine::SpeakOptions kAlert{.priority = engine::SpeechPriority::Alert};
    const struct {
        const char* what;
        std::function<void(SmallPage&)> before;   // what is being said when the alert comes
        std::function<void(SmallPage&)> during;   // what is asked while the alert is said
        Texts said;                               // all, once everything has been said in turn
        Texts cut;                                // the trace's cut lines: "<cut> / <by>"
    } cases[] = {
        {"over a text marked not interruptible, and a focus move waits",
         [](SmallPage& p) { p.reader.Speak("Level one", {.interruptible = false}); },
         [](SmallPage& p) { p.Key(Key::Down); }, {"Level one", "Life lost", "Earshot"}, {"Level one / Life lost"}},
        {"over an element reading, and an announcement that would cut elements waits",
         [](SmallPage& p) { p.Key(Key::Down); }, [](SmallPage& p) { p.reader.Speak("Score: 10"); },
         {"Earshot", "Life lost", "Score: 10"}, {"Earshot / Life lost"}},
        {"a newer alert cuts the first", [](SmallPage&) {},
         [&](SmallPage& p) { p.reader.Speak("The shield is down!", kAlert); }, {"Life lost", "The shield is down!"},
         {"Life lost / The shield is down!"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Capture starts before the page is built and stops after the lines are read, so the cuts
        // compared are those of this case.
        engine::Trace::StartCapture();
        SmallPage page;
        page.voice->HoldUtterances(true);
        c.before(page);
        page.reader.Speak("Life lost", kAlert);
        // No frame has run since Speak, so the alert must have started inside that call.
        EXPECT_EQ(page.voice->LastText(), "Life lost") << "it did not wait";
        EXPECT_TRUE(page.reader.SpeakingAlert());
        c.during(page);
        // At most one text waits behind the alert in these cases, so four rounds are more than
        // enough to bring out everything and to show that nothing is said twice.
        for (int i = 0; i < 4; ++i) {
            page.voice->FinishSpeaking();
            page.Frame();
        }
        EXPECT_EQ(page.voice->Texts(), c.said);
        // A line cut short is in the trace with what cut it; one said to its end is not.
        Texts cut;
        for (const auto& line : engine::Trace::Lines()) {
            if (line["event"] == "speech_cut") cut.push_back(line["text"].get<std::string>() + " / " + line["by"].get<std::string>());
        }
        engine::Trace::StopCapture();
        EXPECT_EQ(cut, c.cut);
    }
}

TEST(ScreenReader, ShortDescriptionsSayTheLabelAndStateAndReadTheTopsTextsOnly) {
    SmallPage page;
    page.reader.SetShortDescriptions(true);
    for (int i = 0; i < 5; ++i) page.Key(Key::Down);
    // The role and the position are dropped, the label and state stay: "Volume, slider, 40
    // percent, 4 of 4" becomes "Volume, 40 percent".
    EXPECT_EQ(page.voice->Texts(), (Texts{"Earshot", "Play", "Endless", "Music, on", "Volume, 40 percent"}));
    page.voice->Clear();
    page.reader.ReadFromTop();
    // Eight frames exceed the five elements, which gives a reading that wrongly went on to the
    // controls time to show. The focus also stays on Volume, where the five presses left it.
    page.Frame(8);
    EXPECT_EQ(page.voice->Texts(), (Texts{"Earshot"})) << "the controls are said as the focus lands on one";
    EXPECT_EQ(page.Focused(), "Volume");
}

TEST(ScreenReader, SelectElementRepeatsOnlyWhenForced) {
    SmallPage page;
    page.reader.SelectElement(page.play.Object());
    page.reader.SelectElement(page.play.Object());
    // The second call names the element that already has the focus, so it adds no speech. Forcing
    // it says the same reading again.
    EXPECT_EQ(page.voice->Texts().size(), 1u);
    page.reader.SelectElement(page.play.Object(), true);
    EXPECT_EQ(page.voice->Texts().size(), 2u);
    EXPECT_EQ(page.ui.SelectedObject(), &page.play.Object()) << "the UI's selection follows the focus";
}

TEST(ScreenReader, TabMovesBetweenGroupsAndShiftTabBack) {
    testing_support::PlatformFixture f;
    auto& canvas = UiFactory::MakeCanvas(f.world, "Canvas");
    auto& list = UiFactory::MakePanel(f.world, canvas, "List", {0, 0, 540, 600});
    list.AddComponent<engine::FocusGroup>();
    UiFactory::MakeButton(f.world, list, "A", {0, 0, 540, 80}, "A");
    UiFactory::MakeButton(f.world, list, "B", {0, 100, 540, 80}, "B");
    auto& bar = UiFactory::MakePanel(f.world, canvas, "Bar", {0, 800, 540, 100});
    bar.AddComponent<engine::FocusGroup>();
    UiFactory::MakeButton(f.world, bar, "Back", {0, 0, 200, 80}, "Back");
    UiFactory::MakeButton(f.world, bar, "Next", {300, 0, 200, 80}, "Next");

    auto focused = [&] { return f.reader.FocusedElement()->Object().Name(); };
    f.Key(Key::Down);
    f.Key(Key::Down);
    EXPECT_EQ(focused(), "B");
    f.Key(Key::Tab);
    // Tab enters a group at its first element, here Back and not Next. The group left behind does
    // not keep its place: coming round again lands on A, though the focus was on B.
    EXPECT_EQ(focused(), "Back");
    f.Key(Key::Tab);
    EXPECT_EQ(focused(), "A") << "Tab wraps to the first group";
    f.Key(Key::Tab, true);
    EXPECT_EQ(focused(), "Back") << "Shift+Tab lands on the first element of the previous group";
}

// A page as the menus build it: a menu group holding its title and texts beside its Back button,
// and a column of buttons.
struct TextPage : testing_support::PlatformFixture {
    explicit TextPage(bool reading) {
        auto& canvas = UiFactory::MakeCanvas(world, "Canvas");
        page = &UiFactory::MakePanel(world, canvas, "Page", {0, 0, 540, 960});
        // The column is a group of its own inside the page's group, so Back, although it lies
        // below the column, shares a group with the title and the texts. The flag decides whether
        // the arrows also stop at those texts.
        page->AddComponent<engine::FocusGroup>(true, reading);
        UiFactory::MakeLabel(world, *page, "Title", {0, 0, 540, 80}, "Title");
        UiFactory::MakeLabel(world, *page, "One", {0, 100, 540, 40}, "One");
        UiFactory::MakeLabel(world, *page, "Two", {0, 150, 540, 40}, "Two");
        auto& column = UiFactory::MakePanel(world, *page, "Column", {0, 300, 540, 300});
        column.AddComponent<engine::FocusGroup>();
        // A child's rectangle is measured from its panel's corner: A at y 0 in a column at 300
        // lies below Two, which ends at 190.
        UiFactory::MakeButton(world, column, "A", {0, 0, 540, 80}, "A");
        UiFactory::MakeButton(world, *page, "Back", {0, 800, 540, 80}, "Back");
    }
    // Something must have the focus before this is called, since the pointer is used unchecked. On
    // this page the labels match the object names.
    std::string Focused() { return reader.FocusedElement()->SpokenLabel(); }
    engine::SceneObject* page = nullptr;
};

TEST(ScreenReader, TabStopsAtEveryTextEvenBesideTheBackButton) {
    TextPage f(false);
    f.reader.SelectElement(*f.world.Find("A"));
    Texts stops;
    for (int i = 0; i < 5; ++i) {
        f.Key(Key::Tab);
        stops.push_back(f.Focused());
    }
    // From the column, Tab goes to Back, then wraps to the top of the page. The three texts are
    // separate stops even though they share Back's group, and after Two the column follows again.
    EXPECT_EQ(stops, (Texts{"Back", "Title", "One", "Two", "A"}));
    f.Key(Key::Tab, true);
    EXPECT_EQ(f.Focused(), "Two") << "Shift+Tab goes back a text";
    f.Key(Key::Down);
    EXPECT_EQ(f.Focused(), "A") << "in a menu the arrows stay among the controls";
}

TEST(ScreenReader, ArrowsWalkAReadingGroupsTextsAsLinesAndCountOnlyItsControls) {
    TextPage f(true);
    f.Key(Key::Home);
    // Home gives the starting point by its label. The later entries are taken from the speech, so
    // they show the position as well.
    Texts walked{f.Focused()};
    for (int i = 0; i < 4; ++i) {
        f.Key(Key::Down);
        walked.push_back(f.voice->LastText());
    }
    // A and Back are in different groups but are counted together, "1 of 2" and "2 of 2". The
    // three texts are walked through without a number.
    EXPECT_EQ(walked, (Texts{"Title", "One", "Two", "A, 1 of 2", "Back, 2 of 2"}));
    // From Back, the first Up goes to A and the second leaves the controls for the text above.
    f.Key(Key::Up);
    f.Key(Key::Up);
    EXPECT_EQ(f.voice->LastText(), "Two") << "Up reads the line before again";
}

TEST(ScreenReader, EscapeIsThePauseGestureDuringARunAndBackOtherwise) {
    SmallPage page;
    int backs = 0, pauses = 0;
    page.ui.OnBack.Add([&] { ++backs; });
    page.Key(Key::Escape);
    EXPECT_EQ(backs, 1);
    auto handle = page.reader.OnPauseGesture.Add([&] { ++pauses; });
    // Listening alone is no run: a page that hears the gesture leaves Escape to the menus.
    page.Key(Key::Escape);
    EXPECT_EQ(backs, 2);
    EXPECT_EQ(pauses, 0);
    // From here both Escape and P raise the pause gesture, which makes two pauses, while the count
    // of backs stays at two.
    page.reader.SetRunTakesPause(true);
    page.Key(Key::Escape);
    page.Key(Key::P);
    EXPECT_EQ(pauses, 2);
    EXPECT_EQ(backs, 2);
    page.reader.SetRunTakesPause(false);
    page.Key(Key::Escape);
    EXPECT_EQ(backs, 3) << "the run is over: Escape goes back again";
    EXPECT_EQ(pauses, 2);
    page.reader.OnPauseGesture.Remove(handle);
}

TEST(ScreenReader, FingerGesturesNavigateAndATwoFingerDoubleTapIsThePauseGesture) {
    SmallPage page;
    int pauses = 0, clicks = 0;
    page.reader.OnPauseGesture.Add([&] { ++pauses; });
    page.play.OnClick.Add([&] { ++clicks; });
    // The time is kept by hand and passed with each event, so taps and swipes are judged by these
    // numbers and not by how fast the test runs.
    double t = 0;
    auto finger = [&](std::int64_t id, engine::FingerAction a, engine::Vec2 p) {
        page.input.Handle(engine::FingerEvent{id, a, p}, t);
    };
    using engine::FingerAction;
    // A tap on Play focuses it; a double tap then presses it.
    finger(1, FingerAction::Down, {100, 240});
    t += 0.1;
    finger(1, FingerAction::Up, {100, 240});
    EXPECT_EQ(page.Focused(), "Play");
    EXPECT_EQ(clicks, 0);
    // A full second separates this from the tap before, so that tap is not taken as the first half
    // of the double tap.
    t += 1;
    for (int i = 0; i < 2; ++i) {
        // The point (300, 700) is below the last control, which ends at y 460. The double tap
        // presses what has the focus, wherever the finger lands.
        finger(1, FingerAction::Down, {300, 700});
        t += 0.05;
        finger(1, FingerAction::Up, {300, 700});
        t += 0.1;
    }
    EXPECT_EQ(clicks, 1);
    // A swipe right moves to the next element.
    t += 1;
    // The finger goes 200 units to the right at one height within 0.2 seconds, and Endless follows
    // Play in reading order.
    finger(1, FingerAction::Down, {100, 700});
    finger(1, FingerAction::Move, {200, 700});
    t += 0.2;
    finger(1, FingerAction::Up, {300, 700});
    EXPECT_EQ(page.Focused(), "Endless");
    // None of that reached the game's touch list.
    page.Frame();
    EXPECT_EQ(page.touches.TouchCount(), 0);

    // The pause gesture, also while reading is paused (the fingers then belong to the game).
    page.reader.PauseReading();
    t += 1;
    // Both fingers are down together in each of the two rounds. The pair of taps makes one
    // gesture, and the focus does not move.
    for (int i = 0; i < 2; ++i) {
        finger(1, FingerAction::Down, {100, 500});
        finger(2, FingerAction::Down, {300, 500});
        t += 0.05;
        finger(1, FingerAction::Up, {100, 500});
        finger(2, FingerAction::Up, {300, 500});
        t += 0.1;
    }
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(page.Focused(), "Endless");
}

TEST(ScreenReader, SpeechRateIsClampedAndReachesTheVoice) {
    SmallPage page;
    page.reader.SetSpeechRate(0);
    EXPECT_EQ(page.reader.SpeechRate(), 1);
    page.reader.SetSpeechRate(250);
    EXPECT_EQ(page.reader.SpeechRate(), 100);
    // The voice gets the clamped rate, 100, and not the 250 that was asked for. The language name
    // below reaches it unchanged.
    EXPECT_EQ(page.voice->Rate(), 100);
    page.reader.SetSpeechLanguage("English");
    EXPECT_EQ(page.voice->Language(), "English");
}
