/*
 * Drives the UI controls as a player would, by feeding mouse events and keys to a test platform
 * and reading back callbacks, screen rectangles and the recorded voice. Each test builds its own
 * page with one canvas, adds controls through the factory and sends input straight to the handler.
 * Callbacks can be checked right after the events, while the touch list and the scroll view's
 * first layout are read after a frame has run. Rectangles and mouse positions count y downward
 * from the top, unlike the touch list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/accessibility/AccessibleElement.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/OverlayGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/accessibility/UiFactory.h"
#include "support/PlatformFixture.h"

using engine::MouseButtonEvent;
using engine::MouseMoveEvent;
using engine::UiFactory;
using engine::Vec2;

namespace {
// The base class is built before the canvas member, so the world already exists when MakeCanvas
// uses it.
struct Page : testing_support::PlatformFixture {
    engine::SceneObject& canvas = UiFactory::MakeCanvas(world, "Canvas");

    // Sends press, move and release with no frame between them. The move carries the pointer to
    // the release point first, so a control sees a drag and not a release that jumps. With equal
    // points it is a plain click.
    void Click(Vec2 down, Vec2 up) {
        input.Handle(MouseButtonEvent{down, true}, 0);
        input.Handle(MouseMoveEvent{up}, 0);
        input.Handle(MouseButtonEvent{up, false}, 0);
    }
    void Click(Vec2 at) { Click(at, at); }
};

// The order must match the names in ObstacleName, which uses the value as an index.
enum class Obstacle { None, SlidOff, NotInteractable, GroupNotInteractable, BlockingFader, FaderLettingThrough };

struct ClickCase {
    Obstacle obstacle;
    int clicks;
};
class ButtonClick : public testing::TestWithParam<ClickCase> {};
// Supplies the suffix of each generated test name. GoogleTest wants these unique and made of
// letters, digits or underscores.
std::string ObstacleName(const testing::TestParamInfo<ClickCase>& info) {
    static const char* const names[] = {"None", "SlidOff", "NotInteractable", "GroupNotInteractable", "BlockingFader",
                                        "FaderLettingThrough"};
    return names[static_cast<int>(info.param.obstacle)];
}
} // namespace

TEST_P(ButtonClick, MouseClicksReachOnlyAUsableUncoveredButton) {
    Page p;
    auto& group = UiFactory::MakePanel(p.world, p.canvas, "Group", {0, 0, 540, 960});
    auto& overlay = group.AddComponent<engine::OverlayGroup>();
    auto& button = UiFactory::MakeButton(p.world, group, "Play", {100, 100, 200, 80}, "Play");
    int clicks = 0;
    button.OnClick.Add([&] { ++clicks; });
    // The button covers x 100 to 300 and y 100 to 180, so (150, 140) is inside it. The group
    // starts at the canvas origin and shifts nothing.
    Vec2 at{150, 140}, off = at;
    switch (GetParam().obstacle) {
    case Obstacle::None: break;
    // Pressed on the button but released outside it, at a point the group still covers.
    case Obstacle::SlidOff: off = {400, 400}; break;
    case Obstacle::NotInteractable: button.SetInteractable(false); break;
    case Obstacle::GroupNotInteractable: overlay.SetInteractable(false); break;
    case Obstacle::BlockingFader:
    case Obstacle::FaderLettingThrough: {
        // A full-screen fader drawn later, on top of the page.
        auto& fader = UiFactory::MakeCanvas(p.world, "Fader", 100);
        fader.AddComponent<engine::Image>(engine::Color{0, 0, 0, 0.5f});
        // Both fader cases use the same half-transparent image, so this flag alone decides whether
        // the click gets through to the button.
        fader.AddComponent<engine::OverlayGroup>().SetBlocksInput(GetParam().obstacle == Obstacle::BlockingFader);
        break;
    }
    }
    p.Click(at, off);
    EXPECT_EQ(clicks, GetParam().clicks);
}

INSTANTIATE_TEST_SUITE_P(Cases, ButtonClick,
                         testing::Values(ClickCase{Obstacle::None, 1}, ClickCase{Obstacle::SlidOff, 0},
                                         ClickCase{Obstacle::NotInteractable, 0}, ClickCase{Obstacle::GroupNotInteractable, 0},
                                         ClickCase{Obstacle::BlockingFader, 0}, ClickCase{Obstacle::FaderLettingThrough, 1}),
                         ObstacleName);

TEST(Controls, AMouseClickIsAlsoOneTouchOnTheTouchList) {
    Page p;
    // Each event is followed by its own frame, so that every phase can be seen on the touch list
    // before the next event replaces it.
    p.input.Handle(MouseButtonEvent{{10, 900}, true}, 0);
    p.Frame();
    ASSERT_EQ(p.touches.TouchCount(), 1);
    EXPECT_EQ(p.touches.GetTouch(0).phase, engine::TouchPhase::Began);
    EXPECT_EQ(p.touches.GetTouch(0).position, Vec2(10, 60)) << "y grows upward on the touch list";
    p.input.Handle(MouseMoveEvent{{10, 500}}, 0);
    p.Frame();
    EXPECT_EQ(p.touches.GetTouch(0).phase, engine::TouchPhase::Moved);
    p.input.Handle(MouseButtonEvent{{10, 100}, false}, 0);
    p.Frame();
    EXPECT_EQ(p.touches.GetTouch(0).phase, engine::TouchPhase::Ended);
    // The screen is 960 high, so mouse y 100 becomes 960 - 100 = 860, just as 900 became 60 at the
    // press.
    EXPECT_EQ(p.touches.GetTouch(0).position, Vec2(10, 860));
}

TEST(Controls, ToggleRaisesValueChangedOnlyOnARealChange) {
    Page p;
    auto& toggle = UiFactory::MakeToggle(p.world, p.canvas, "Music", {0, 0, 400, 80}, "Music", false);
    std::vector<bool> changes;
    toggle.OnValueChanged.Add([&](bool on) { changes.push_back(on); });
    // The toggle starts off, so this click turns it on and records the first true.
    p.Click({40, 40});
    toggle.SetIsOn(true);
    // Turns the toggle off silently. The next SetIsOn(true) is then a real change, which is why
    // two trues follow each other in the list with no false between them. The earlier
    // SetIsOn(true) found it already on and recorded nothing.
    toggle.SetIsOnWithoutNotify(false);
    toggle.SetIsOn(true);
    EXPECT_EQ(changes, (std::vector<bool>{true, true}));
    EXPECT_EQ(p.voice->LastText(), "Music, switch, on, 1 of 1") << "with the reader on, a click reads the new state";
}

TEST(Controls, SliderFollowsTheDragClampsAndStepsWithTheKeys) {
    Page p;
    // The track runs from x = 40 to 440 (the knob's radius is kept free at each end).
    auto& slider = UiFactory::MakeSlider(p.world, p.canvas, "Rate", {0, 100, 480, 80}, "Rate", 1, 100, 50);
    slider.SetWholeNumbers(true);
    std::vector<float> values;
    slider.OnValueChanged.Add([&](float v) { values.push_back(v); });
    // The press alone already moves the value, from 50 to 1, because it lands on the left end of
    // the track.
    p.input.Handle(MouseButtonEvent{{40, 140}, true}, 0);
    p.input.Handle(MouseMoveEvent{{240, 140}}, 0);
    p.input.Handle(MouseMoveEvent{{900, 140}}, 0);
    p.input.Handle(MouseButtonEvent{{900, 140}, false}, 0);
    // The middle of the track is (240 - 40) / 400 = 0.5, giving 1 + 0.5 * 99 = 50.5, rounded to
    // 51. At x = 900 the pointer is past the end and the value stops at 100. The release there
    // changes nothing, so it adds no fourth entry.
    EXPECT_EQ(values, (std::vector<float>{1, 51, 100}));

    slider.SetValue(37);
    EXPECT_FLOAT_EQ(slider.NormalizedValue(), 36.0f / 99.0f);
    // The arrow keys act on the element the reader has selected, so the slider must be selected
    // before the key is sent.
    p.reader.SelectElement(slider.Object());
    p.Key(engine::Key::Left);
    // 5% of 99 is 4.95, which takes 37 to 32 in whole numbers.
    EXPECT_EQ(slider.Value(), 32) << "a step is 5% of the range, at least 1";
    slider.SetInteractable(false);
    p.Key(engine::Key::Right);
    EXPECT_EQ(slider.Value(), 32);
    // The percentage is the place in the range and not the value: (32 - 1) / 99 is about 31%. The
    // refused key still makes the reader speak, now with "unavailable".
    EXPECT_EQ(p.voice->LastText(), "Rate, slider, 31 percent, unavailable, 1 of 1");
}

TEST(Controls, ScrollViewMapsItsNormalizedPositionToTheContentAndRevealsTheFocus) {
    Page p;
    auto& view = UiFactory::MakeScrollView(p.world, p.canvas, "List", {0, 100, 540, 300});
    auto* content = view.Content();
    ASSERT_NE(content, nullptr);
    std::vector<engine::Button*> buttons;
    for (int i = 0; i < 10; ++i) {
        buttons.push_back(&UiFactory::MakeButton(p.world, content->Object(), "Level " + std::to_string(i),
                                                 {0, 0, 0, 92}, "Level " + std::to_string(i)));
    }
    p.Frame();  // lays out: ten rows of 92 with 8 between = 992 pixels of content
    EXPECT_FLOAT_EQ(content->Height(), 992);
    // The range is the part of the content that does not fit: 992 - 300 = 692.
    EXPECT_FLOAT_EQ(view.ScrollRange(), 692);
    EXPECT_FLOAT_EQ(view.VerticalNormalizedPosition(), 1);
    EXPECT_FLOAT_EQ(buttons[0]->ScreenRect().y, 100) << "position 1 shows the top";
    EXPECT_FLOAT_EQ(buttons[1]->ScreenRect().y, 200);
    view.SetVerticalNormalizedPosition(0);
    // The view ends at 100 + 300 = 400. The new position shows in the rectangles at once, without
    // another frame.
    EXPECT_FLOAT_EQ(buttons[9]->ScreenRect().Bottom(), 400) << "position 0 shows the bottom";

    // Moving the focus to the top row scrolls it back into view.
    p.reader.SelectElement(buttons[0]->Object());
    EXPECT_FLOAT_EQ(buttons[0]->ScreenRect().y, 100);

    // A drag that starts on a button scrolls instead of clicking it.
    int clicks = 0;
    buttons[1]->OnClick.Add([&] { ++clicks; });
    // Button 1 lies at y 200 to 292, so the press hits it. The content follows the pointer up by
    // 100 pixels, which leaves the button at 100 to 192 and the release at 150 still over it. The
    // missing click therefore comes from the drag, not from letting go outside.
    p.Click({270, 250}, {270, 150});
    EXPECT_EQ(clicks, 0);
    // Position 1 is the top, so scrolling down by 100 of 692 pixels lowers it to about 0.855.
    EXPECT_NEAR(view.VerticalNormalizedPosition(), 1 - 100.0f / 692, 1e-4);
}

TEST(Controls, LabelAndAccessibleFormatsAreCapturedAtCreationAndFilled) {
    Page p;
    auto& label = UiFactory::MakeLabel(p.world, p.canvas, "Lives", {0, 0, 200, 50}, "Lives: {0}");
    auto* element = label.GetComponent<engine::AccessibleElement>();
    element->SetLabelFormat("You have {0} lives, {1} stars");
    label.SetFormatted(3);
    // The second fill works only because the format is kept apart from the shown text. Filled into
    // "Lives: 3", the 2 would find no placeholder.
    label.SetFormatted(2);
    element->SetLabelFormatted(2, 5);
    EXPECT_EQ(label.Text(), "Lives: 2");
    EXPECT_EQ(label.Format(), "Lives: {0}");
    EXPECT_EQ(p.reader.Describe(*element), "You have 2 lives, 5 stars");

    EXPECT_EQ(engine::FormatText("{1} of {0}", 12, "hats"), "hats of 12");
    // Doubled braces give literal ones, and a placeholder without a matching argument is left as
    // written.
    EXPECT_EQ(engine::FormatText("{{0}} is {0}, {2} stays", "x"), "{0} is x, {2} stays");
    EXPECT_EQ(engine::FormatText("{0}", 0.5), "0.5");
}

TEST(Controls, LayoutGroupStacksChildrenAndTheFitterSizesToThem) {
    Page p;
    auto& list = UiFactory::MakePanel(p.world, p.canvas, "List", {20, 50, 300, 10});
    auto& group = list.AddComponent<engine::VerticalLayoutGroup>();
    group.padding = {10, 5, 10, 5};
    group.spacing = 4;
    list.AddComponent<engine::ContentSizeFitter>();
    auto& a = UiFactory::MakePanel(p.world, list, "A", {0, 0, 50, 40});
    auto& hidden = UiFactory::MakePanel(p.world, list, "Hidden", {0, 0, 50, 40});
    auto& b = UiFactory::MakePanel(p.world, list, "B", {0, 0, 50, 60});
    hidden.SetActive(false);
    // Lays out the canvas directly, so this test needs no frame.
    engine::UiLayout::Refresh(p.canvas);
    auto ra = a.GetComponent<engine::RectTransform>()->ScreenRect();
    auto rb = b.GetComponent<engine::RectTransform>()->ScreenRect();
    // The list's corner (20, 50) plus the padding gives (30, 55), and the width is 300 - 10 - 10 =
    // 280. Children are stretched from 50 to that width but keep their own heights.
    EXPECT_EQ(ra, (engine::Rect{30, 55, 280, 40}));
    // 55 + 40 + 4 = 99: the inactive panel takes up neither its height nor a second spacing.
    EXPECT_EQ(rb, (engine::Rect{30, 99, 280, 60}));
    // The fitter replaces the panel's own height of 10 with the 114 its visible children, spacing
    // and padding need.
    EXPECT_FLOAT_EQ(list.GetComponent<engine::RectTransform>()->Height(), 5 + 40 + 4 + 60 + 5);
}
