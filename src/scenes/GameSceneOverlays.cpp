/*
 * Builds the in-game canvas with its overlays, and adds the level and endless controllers, the fog
 * and the commentator that the run needs. BuildGameOverlays is the way in: it loads the texts and
 * settings once and passes them to a builder for each larger overlay. Those builders create the
 * objects first, collect pointers to them in a Parts struct, and add the overlay's component last,
 * when the struct is full. Overlays start inactive, and at the end UI gets the whole set and the
 * game controller gets UI. The run context is shared by nearly all of it, and its high-contrast
 * preference changes sizes, colours and pictures.
 */
#include "scenes/GameSceneOverlays.h"

#include <algorithm>
#include <map>
#include <memory>

#include "content/Preferences.h"
#include "core/Names.h"
#include "engine/resources/ResourceData.h"
#include "ui/field/Fog.h"
#include "game/GameManager.h"
#include "game/EndlessManager.h"
#include "game/LevelManager.h"
#include "engine/accessibility/AccessibleElement.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "engine/app/Screen.h"
#include "engine/draw/Picture.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/OverlayGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextFormat.h"
#include "engine/accessibility/UiFactory.h"
#include "player/Commentator.h"
#include "scenes/CombatField.h"
#include "scenes/GameOverlaysData.h"
#include "scenes/PictureLibrary.h"
#include "ui/game/GameplayOverlay.h"
#include "ui/game/HighContrastLook.h"
#include "ui/game/HighContrastText.h"
#include "ui/game/IntroOverlay.h"
#include "ui/game/PostEndlessOverlay.h"
#include "ui/game/PlayAlertSpeaker.h"
#include "ui/game/PostGameOverlay.h"
#include "ui/game/SpellCue.h"
#include "ui/game/SuperGaugeProgress.h"
#include "ui/game/UI.h"
#include "ui/menus/ReadOnShow.h"

namespace earshot {

// Returns a copy, so callers don't depend on the loaded asset. When the load gives nothing, the
// struct's own defaults are used.
GameOverlaysData GameOverlaysData::Load() {
    auto data = engine::Resources::Global().LoadData<GameOverlaysData>("data", "game-overlays");
    return data ? *data : GameOverlaysData{};
}

namespace {

using engine::Color;
using engine::Rect;
using engine::SceneObject;
using engine::UiFactory;

// Read anew on each call: a pose function that calls W() or H() follows the current screen size,
// while a rectangle worked out during the build keeps the size of that moment.
float W() { return static_cast<float>(engine::Screen::Width()); }
float H() { return static_cast<float>(engine::Screen::Height()); }

// Sizes for the normal look. The HUD multiplies them by TextScale, so a readout of 28 becomes 42
// in the high-contrast look.
constexpr float READOUT_TEXT_SIZE = 28, HINT_TEXT_SIZE = 26;
// The super gauge's box (its bottom's distance from the screen's, its size), the fill's inset in
// it, the high-contrast look's bar, and the hold hint above it, in pixels.
constexpr float GAUGE_BOTTOM = 54, GAUGE_WIDTH = 320, GAUGE_HEIGHT = 56, GAUGE_INSET = 4, GAUGE_BAR = 14;
// HINT_GAP is the space between the hint's lower edge and the gauge's top.
constexpr float HINT_HEIGHT = 44, HINT_GAP = 6;
// The overlays' buttons: their size, the gap between them and the least room kept at the screen's
// sides, in pixels.
constexpr float BUTTON_WIDTH = 300, BUTTON_HEIGHT = 64, BUTTON_GAP = 20, BUTTON_MARGIN = 20;

// Half as large again in the high-contrast look.
float TextScale(const RunContextPtr& run) {
    // A run or preferences that are null count as the normal look, so callers need no check. The
    // result also serves as the look's flag: BuildHud and BuildGameOverlays take any scale above 1
    // as high contrast.
    return run && run->preferences && run->preferences->HighContrast() ? HIGH_CONTRAST_TEXT_SCALE : 1.0f;
}

// A full-screen overlay under the canvas, hidden until UI shows it.
SceneObject& Overlay(engine::World& world, SceneObject& canvas, const char* name, Color dim = {0, 0, 0, 0}) {
    // The backdrop image is added only for a colour with some alpha: pause passes 0.6 and gets
    // one, while the intro and the HUD keep the default 0 and leave the field uncovered. Callers
    // go on adding children and components after the object has been made inactive.
    auto& o = world.CreateObject(name, &canvas);
    o.AddComponent<engine::RectTransform>().StretchToParent();
    if (dim.a > 0) o.AddComponent<engine::Image>(dim);
    o.AddComponent<engine::OverlayGroup>();
    o.SetActive(false);
    return o;
}

// The label is returned because the post-game overlay fills it later and gives it a separate
// spoken format; the other callers drop it.
engine::Label& Title(engine::World& world, SceneObject& parent, const std::string& text, float y) {
    auto& label = UiFactory::MakeLabel(world, parent, "Title", {20, y, W() - 40, 90}, text, 40);
    return label;
}

// Buttons in a column from y, each bound to one operation of the live controller; `scale` grows
// them for the high-contrast look's larger text.
void Buttons(engine::World& world, SceneObject& parent, float y,
             std::initializer_list<std::pair<std::string, void (GameManager::*)()>> buttons,
             engine::Button** first = nullptr, float scale = 1.0f) {
    // The width is capped so that a margin stays at both sides. At scale 1.5 a button wants 450
    // pixels, but on a screen 400 wide it gets 360. The height isn't capped, so a long column
    // needs enough room below y.
    const float width = std::min(W() - 2 * BUTTON_MARGIN, BUTTON_WIDTH * scale), height = BUTTON_HEIGHT * scale;
    for (auto& [text, op] : buttons) {
        auto& b = UiFactory::MakeButton(world, parent, text, {W() / 2 - width / 2, y, width, height}, text);
        // The controller is looked up at the click, so no pointer to it is kept and a click
        // without a controller does nothing. The operation is copied into the handler because the
        // list it comes from is gone once Buttons returns.
        b.OnClick.Add([op = op] {
            if (auto* game = GameManager::Instance()) (game->*op)();
        });
        // Only the first button of the list is reported, and only if the caller's pointer was null
        // beforehand.
        if (first && !*first) *first = &b;
        // The gap grows with the height: the step is 84 pixels at scale 1 and 126 at 1.5.
        y += height + BUTTON_GAP * scale;
    }
}

// An animator whose "In" state plays a tween from 0 to 1, holds it in "Shown", and whose "Out"
// trigger plays it back to 0.
engine::Animator& InOut(SceneObject& o, float seconds, std::function<void(SceneObject&, float)> pose) {
    // Each state holds its own copy of the pose function, so whatever that function captures must
    // be held by value or outlive the animator. It gets values from 0 to 1, and both ends should
    // be complete poses, since Shown and Gone apply exactly 1 and 0.
    auto& a = o.AddComponent<engine::Animator>();
    engine::AnimationState in{"In", seconds, false, {}, "Shown", [pose](SceneObject& s, float t) { pose(s, std::min(1.0f, t)); }, {}};
    engine::AnimationState shown{"Shown", 1, true, {}, {}, [pose](SceneObject& s, float) { pose(s, 1); }, {}};
    // Runs the same pose backwards: a quarter of the way through, the pose gets 0.75. It starts
    // from 1 whatever pose was showing before.
    engine::AnimationState out{"Out", seconds, false, {}, "Gone",
                               [pose](SceneObject& s, float t) { pose(s, 1 - std::min(1.0f, t)); }, {}};
    engine::AnimationState gone{"Gone", 1, true, {}, {}, [pose](SceneObject& s, float) { pose(s, 0); }, {}};
    a.AddState(in);
    a.AddState(shown);
    a.AddState(out);
    a.AddState(gone);
    a.AddTransition({"", "Out", "Out", 0});
    a.SetDefaultState("In");
    return a;
}

// An object without a RectTransform is left where it is.
void Place(SceneObject& o, float x, float y) {
    if (auto* rt = o.GetComponent<engine::RectTransform>()) rt->SetLocalPosition({x, y});
}

// The bars, the level name and the face are all built in the pose their animators give at 0 (off
// the screen, or at scale 0), so nothing shows in its final place before the first tween step.
// Keep the two in agreement when changing a position.
IntroOverlay& BuildIntro(engine::World& world, SceneObject& canvas, const GameOverlaysData& data, SceneObject* camera,
                         const RunContextPtr& run) {
    auto& overlay = Overlay(world, canvas, "Intro Overlay");
    IntroOverlay::Parts parts;
    parts.run = run;

    // On a screen 1920 high a bar is 268.8 pixels: the top one slides from -268.8 to 0, the bottom
    // one from 1920 to 1651.2.
    const float bar = H() * 0.14f;
    auto& letterbox = world.CreateObject("Letterbox", &overlay);
    letterbox.AddComponent<engine::RectTransform>().StretchToParent();
    UiFactory::MakePanel(world, letterbox, "Top Bar", {0, -bar, W(), bar}, {0, 0, 0, 1});
    UiFactory::MakePanel(world, letterbox, "Bottom Bar", {0, H(), W(), bar}, {0, 0, 0, 1});
    parts.letterboxAnimator = &InOut(letterbox, 0.5f, [bar](SceneObject& s, float t) {
        // The bars are found by name, so these strings must match the panel names above; a bar
        // that isn't found is skipped without a message.
        if (auto* top = s.FindChild("Top Bar")) Place(*top, 0, -bar + bar * t);
        if (auto* bottom = s.FindChild("Bottom Bar")) Place(*bottom, 0, H() - bar * t);
    });

    auto& name = UiFactory::MakeLabel(world, overlay, "Level Name", {-W(), H() * 0.2f, W(), 110}, "", 44);
    // Slides in from the left: x goes from minus the screen's width to 0, and is at minus half the
    // width midway.
    parts.levelNameAnimator = &InOut(name.Object(), 0.6f, [](SceneObject& s, float t) { Place(s, -W() + W() * t, H() * 0.2f); });

    const float face = W() * 0.42f;
    auto& faceObject = UiFactory::MakePanel(world, overlay, "Intro Face", {(W() - face) / 2, H() * 0.36f, face, face});
    // The image has no picture yet. The candidates go to the overlay in introFaces, each with its
    // name.
    faceObject.AddComponent<engine::Image>();
    faceObject.SetScale(0);
    parts.introFaceAnimator = &InOut(faceObject, 0.4f, [](SceneObject& s, float t) { s.SetScale(t); });

    // Hidden at first and without a click handler here; the overlay receives the button and its
    // hint through parts.
    auto& skip = UiFactory::MakeButton(world, overlay, "Skip Intro", {W() / 2 - 130, H() * 0.74f, 260, 64}, data.skipIntro);
    skip.Object().SetActive(false);
    parts.skipIntroButton = &skip;
    parts.skipHint = data.skipIntroHint;

    for (const auto& faceName : data.faces) parts.introFaces.push_back({faceName, PictureNamed(faceName)});

    if (camera) {
        // The camera drifts in from behind and above while the intro plays.
        const engine::Vec3 rest = camera->Position();
        // The rest position was read just before this, so the camera must already stand in its
        // final place when the overlays are built. Without a camera the intro is built with no
        // camera animator set here.
        auto& a = camera->AddComponent<engine::Animator>();
        a.AddState({"Intro", 3.5f, false, {}, {},
                    [rest](SceneObject& s, float t) {
                        // Squaring k makes the drift slow down as it arrives. At the start the
                        // camera is 2.5 higher and 6 further back, halfway through 0.625 and 1.5,
                        // and at the end exactly at rest.
                        const float k = 1 - std::min(1.0f, t);
                        s.SetPosition({rest.x, rest.y + 2.5f * k * k, rest.z - 6.0f * k * k});
                    },
                    {}});
        a.SetDefaultState("Intro");
        parts.cameraAnimator = &a;
    }
    // The component goes on last because it takes over the finished parts.
    return overlay.AddComponent<IntroOverlay>(std::move(parts));
}

// The spell cue: a square around the configured centre, the four icons toward its sides and the
// cast display over its middle. Nothing in it catches a touch, so swipes that start on it still
// reach the gesture recogniser and the HUD's buttons stay usable.
SceneObject& BuildSpellCue(engine::World& world, SceneObject& hud, const SpellCueData& data, const RunContextPtr& run) {
    // The square just holds the icons: with a distance of 150 and an icon size of 100 the side is
    // 400, the centre 200, and the upper icon reaches from 0 to 100.
    const float side = 2 * data.iconDistance + data.iconSize;
    auto& cue = UiFactory::MakePanel(world, hud, "Spell Cue",
                                     {W() * data.centreX - side / 2, H() * data.centreY - side / 2, side, side});
    SpellCue::Parts parts;
    parts.run = run;
    const bool hc = run && run->preferences && run->preferences->HighContrast();
    // A dimmed icon would fall below 7:1 on the black field: the low-vision look shows them whole.
    parts.activeAlpha = hc ? 1.0f : data.activeAlpha;
    parts.inactiveAlpha = hc ? 1.0f : data.inactiveAlpha;

    // Each display fills the whole cue and has its own group, so the element icons and the cast
    // picture can be faded separately while sharing one set of coordinates.
    auto display = [&world, &cue](const char* name) -> engine::OverlayGroup& {
        auto& o = world.CreateObject(name, &cue);
        o.AddComponent<engine::RectTransform>().StretchToParent();
        return o.AddComponent<engine::OverlayGroup>();
    };
    auto picture = [&world](SceneObject& parent, const char* name, float centreX, float centreY, float size,
                            std::shared_ptr<const engine::Picture> face) -> engine::Image& {
        auto& o = UiFactory::MakePanel(world, parent, name, {centreX - size / 2, centreY - size / 2, size, size});
        auto& image = o.AddComponent<engine::Image>(std::move(face));
        image.SetRaycastTarget(false);
        return image;
    };

    // Positions are relative to the cue's corner and y grows downwards, which is why the upper
    // icon sits at c - d.
    const float c = side / 2;
    const float d = data.iconDistance;
    auto& elements = display("Element Cue");
    parts.elementCue = &elements;
    // The four icons start without a picture; the set they can show is handed over in
    // parts.pictures below.
    parts.up = &picture(elements.Object(), "Up", c, c - d, data.iconSize, nullptr);
    parts.right = &picture(elements.Object(), "Right", c + d, c, data.iconSize, nullptr);
    parts.down = &picture(elements.Object(), "Down", c, c + d, data.iconSize, nullptr);
    parts.left = &picture(elements.Object(), "Left", c - d, c, data.iconSize, nullptr);
    // Uses the component's own constant, so the built icons and SpellCue agree on the resting
    // size.
    for (auto* icon : {parts.up, parts.right, parts.down, parts.left}) icon->Object().SetScale(SpellCue::REST_SCALE);

    auto& cast = display("Cast Cue");
    // The cast display starts invisible over the icons.
    cast.SetAlpha(0);
    parts.castCue = &cast;
    picture(cast.Object(), "Cast Picture", c, c, data.castSize, PictureNamed(data.castPicture));

    // The data holds one name pattern for enabled and one for disabled pictures in each look. The
    // element's name is put into it, so ElementName's spelling is part of the picture names.
    auto named = [](const std::string& format, Element element) {
        return PictureNamed(engine::FormatText(format, std::string(ElementName(element))));
    };
    const std::string& element = hc ? data.highContrastElementPicture : data.elementPicture;
    const std::string& disabled = hc ? data.highContrastDisabledPicture : data.disabledPicture;
    auto& p = parts.pictures;
    p.fireElement = named(element, Element::Fire);
    p.waterElement = named(element, Element::Water);
    p.lightningElement = named(element, Element::Lightning);
    p.earthElement = named(element, Element::Earth);
    p.fireElementDisabled = named(disabled, Element::Fire);
    p.waterElementDisabled = named(disabled, Element::Water);
    p.lightningElementDisabled = named(disabled, Element::Lightning);
    p.earthElementDisabled = named(disabled, Element::Earth);
    // No element is involved here, so the name is used as it stands.
    p.unknownElement = PictureNamed(hc ? data.highContrastUnknownPicture : data.unknownPicture);

    cue.AddComponent<SpellCue>(std::move(parts));
    return cue;
}

// The numbers are shown in buttons, so that pressing one reads its value aloud. Their labels and
// the gauge go to GameplayOverlay through parts.
SceneObject& BuildHud(engine::World& world, SceneObject& canvas, const GameOverlaysData& data, const RunContextPtr& run) {
    auto& overlay = Overlay(world, canvas, "Gameplay Overlay");
    GameplayOverlay::Parts parts;
    parts.run = run;
    parts.fadeInDuration = data.fadeInDuration;
    parts.readouts = data.readouts;

    // Low-vision players get every HUD text half as large again, in boxes grown to hold it.
    const float scale = TextScale(run);
    // Relies on MakeButton giving the button a child called "Text" with a Label; the result is
    // used without a check, here and for the gauge.
    auto readout = [&world, &overlay, scale](const char* name, Rect rect, const std::string& text,
                                             void (GameplayOverlay::*read)()) {
        auto& b = UiFactory::MakeButton(world, overlay, name, rect, text);
        b.Object().FindChild("Text")->GetComponent<engine::Label>()->SetFontSize(READOUT_TEXT_SIZE * scale);
        b.Colors() = {Color{0, 0, 0, 0.35f}, Color{0, 0, 0, 0.5f}, Color{0, 0, 0, 0.35f}};
        // GameplayOverlay is added to the overlay only at the end of this function, so the handler
        // must look it up at the click and can't capture it now.
        b.OnClick.Add([&overlay, read] {
            if (auto* hud = overlay.GetComponent<GameplayOverlay>()) (hud->*read)();
        });
        return b.Object().FindChild("Text")->GetComponent<engine::Label>();
    };
    parts.livesCount = readout("Lives", {12, 12, 200 * scale, 48 * scale}, data.livesFormat, &GameplayOverlay::ReadLivesOnHover);
    // The left edge is counted back from the right side, so the 12-pixel margin stays when the box
    // grows: on a screen 1080 wide it starts at 828, or at 708 at scale 1.5.
    parts.score = readout("Score", {W() - 12 - 240 * scale, 12, 240 * scale, 48 * scale}, data.scoreFormat,
                          &GameplayOverlay::ReadScoreOnHover);
    // Finds the object that readout just made, by the same name.
    parts.scoreDisplay = overlay.FindChild("Score");

    // The gauge: its text over the fill in the normal look. The low-vision look keeps every letter
    // on black: the box is half as tall again, the fill a yellow bar along its bottom edge and the
    // text above it; the hold hint goes above the taller box.
    const bool hc = scale > 1.0f;
    // The gauge grows upwards from a fixed bottom. On a screen 1920 high its top is at 1810
    // normally, and at 1782 when the height is 84 instead of 56.
    const float gaugeHeight = GAUGE_HEIGHT * scale;
    const float gaugeTop = H() - GAUGE_BOTTOM - gaugeHeight;
    auto& gauge = UiFactory::MakePanel(world, overlay, "Super Gauge", {W() / 2 - GAUGE_WIDTH / 2, gaugeTop, GAUGE_WIDTH, gaugeHeight},
                                       hc ? Color{0, 0, 0, 1} : Color{0.1f, 0.1f, 0.16f, 0.8f});
    // This rectangle is the high-contrast bar: in a gauge 84 high it starts at 66, is 14 high and
    // leaves 4 below. The normal look replaces it on the next line with a fill of the whole box,
    // inset by 4.
    auto& fill = UiFactory::MakePanel(world, gauge, "Fill", {GAUGE_INSET, gaugeHeight - GAUGE_INSET - GAUGE_BAR, GAUGE_WIDTH - 2 * GAUGE_INSET, GAUGE_BAR});
    if (!hc) fill.GetComponent<engine::RectTransform>()->StretchToParent({GAUGE_INSET, GAUGE_INSET, GAUGE_INSET, GAUGE_INSET});
    auto& fillImage = fill.AddComponent<engine::Image>(hc ? Color{1, 0.82f, 0, 1} : Color{0.42f, 0.24f, 0.78f, 1});
    // Starts empty; SuperGaugeProgress gets the image to fill.
    fillImage.SetFillAmount(0);
    auto& progressButton = UiFactory::MakeButton(world, gauge, "Progress", {0, 0, GAUGE_WIDTH, gaugeHeight}, data.gaugeFormat,
                                                 data.gaugeLabel);
    auto* progressText = progressButton.Object().FindChild("Text");
    progressText->GetComponent<engine::Label>()->SetFontSize(READOUT_TEXT_SIZE * scale);
    // Keeps 22 pixels free at the bottom (the bar with an inset above and below it), which leaves
    // 62 of the 84 for the text.
    if (hc) progressText->GetComponent<engine::RectTransform>()->StretchToParent({GAUGE_INSET, 0, GAUGE_INSET, GAUGE_BAR + 2 * GAUGE_INSET});
    // Transparent or nearly so, because an opaque button would cover the fill under it.
    progressButton.Colors() = {Color{0, 0, 0, 0}, Color{0, 0, 0, 0.2f}, Color{0, 0, 0, 0}};
    progressButton.Object().GetComponent<engine::RectTransform>()->StretchToParent();
    progressButton.OnClick.Add([&overlay] {
        if (auto* hud = overlay.GetComponent<GameplayOverlay>()) hud->ReadSuperGaugeOnHover();
    });
    // The hint is placed from the gauge's top, so it moves up with a taller gauge: on a screen
    // 1920 high it starts at 1760, or at 1710 at scale 1.5.
    const float hintHeight = HINT_HEIGHT * scale;
    auto& hint = UiFactory::MakeLabel(world, overlay, "Hold Hint",
                                       {W() / 2 - GAUGE_WIDTH / 2, gaugeTop - HINT_GAP - hintHeight, GAUGE_WIDTH, hintHeight},
                                       data.holdHint, HINT_TEXT_SIZE * scale);
    hint.Object().SetActive(false);
    SuperGaugeProgress::Parts gaugeParts{&fillImage, progressButton.Object().FindChild("Text")->GetComponent<engine::Label>(),
                                         &hint.Object(), run};
    parts.superGaugeProgress = &gauge.AddComponent<SuperGaugeProgress>(gaugeParts);
    // Built under the HUD's object, so it is hidden and shown with it.
    parts.spellCue = &BuildSpellCue(world, overlay, data.spellCue, run);

    overlay.AddComponent<GameplayOverlay>(parts);
    return overlay;
}

// The stars, the unlock picture and the practice text take up the same band, about a quarter of
// the way down. All three are therefore built hidden and handed to the overlay; showing two
// together would overlap them.
SceneObject& BuildPostGame(engine::World& world, SceneObject& canvas, const GameOverlaysData& data,
                           const RunContextPtr& run) {
    auto& overlay = Overlay(world, canvas, "Post Game Overlay", {0.02f, 0.02f, 0.06f, 0.75f});
    PostGameOverlay::Parts parts;
    parts.run = run;
    const bool hc = run && run->preferences && run->preferences->HighContrast();
    auto& title = Title(world, overlay, data.completedFormat, H() * 0.12f);
    // The spoken title has its own format, separate from the one on the screen.
    title.Object().GetComponent<engine::AccessibleElement>()->SetLabelFormat(data.completedAccessibleFormat);
    parts.levelCompletedText = &title;

    const float star = 88;
    // Three stars of 88 with gaps of 12 make 288, so starting 144 left of the middle centres the
    // row; the stars sit at 0, 100 and 200 in it.
    auto& stars = UiFactory::MakePanel(world, overlay, "Stars", {W() / 2 - 1.5f * star - 12, H() * 0.27f, 3 * star + 24, star});
    // The row as a whole is one accessible text, so the result can be spoken as a phrase and not
    // star by star.
    stars.AddComponent<engine::AccessibleElement>(data.starsAccessibleFormat, engine::AccessibleRole::Text);
    for (int i = 0; i < 3; ++i) {
        auto& s = UiFactory::MakePanel(world, stars, "Star", {i * (star + 12), 0, star, star});
        // Every star starts with the empty picture; the filled one goes to the overlay as
        // parts.star.
        s.AddComponent<engine::Image>(PictureNamed(hc ? data.highContrastEmptyStarPicture : data.emptyStarPicture));
    }
    stars.SetActive(false);
    parts.starContainer = &stars;
    parts.starResults = data.starResults;
    parts.star = PictureNamed(data.starPicture);

    auto& unlockImage = UiFactory::MakePanel(world, overlay, "Unlock Picture", {W() / 2 - 60, H() * 0.26f, 120, 120});
    parts.unlockImage = &unlockImage.AddComponent<engine::Image>();
    unlockImage.SetActive(false);
    auto& unlockText = UiFactory::MakeLabel(world, overlay, "Unlock", {30, H() * 0.41f, W() - 60, 120}, "", 26);
    unlockText.Object().SetActive(false);
    parts.unlockText = &unlockText;
    auto& practice = UiFactory::MakeLabel(world, overlay, "Practice", {30, H() * 0.27f, W() - 60, 120}, data.practiceResult, 28);
    practice.Object().SetActive(false);
    parts.practiceText = &practice;
    // A lookup and not a picture, because which unlock to show isn't known while the scene is
    // built.
    parts.pictures = [](std::string_view name) { return PictureNamed(name); };

    // Must start as null, or Buttons won't set it. It receives the first button of the list, so
    // the next-level entry has to stay in front.
    engine::Button* next = nullptr;
    Buttons(world, overlay, H() * 0.58f,
            {{data.nextLevel, &GameManager::StartNextLevel}, {data.restart, &GameManager::Restart},
             {data.backToMenu, &GameManager::BackToMenu}},
            &next, TextScale(run));
    parts.nextLevelButton = next;
    overlay.AddComponent<PostGameOverlay>(std::move(parts));
    return overlay;
}

// The overlay keeps pointers to the director and the enemy manager, so both must live as long as
// it does.
SceneObject& BuildPostEndless(engine::World& world, SceneObject& canvas, const GameOverlaysData& data,
                              const CombatField& field, const EndlessManager& director) {
    auto& overlay = Overlay(world, canvas, "Post Endless Overlay", {0.02f, 0.02f, 0.06f, 0.75f});
    Title(world, overlay, data.endlessTitle, H() * 0.1f);
    // The label starts with the raw format text; the overlay gets the label through parts to fill
    // it in.
    auto& info = UiFactory::MakeLabel(world, overlay, "Endless Info", {30, H() * 0.2f, W() - 60, 220}, data.endlessInfoFormat, 28);
    info.Object().GetComponent<engine::AccessibleElement>()->SetLabelFormat(data.endlessInfoAccessibleFormat);
    auto& score = UiFactory::MakeLabel(world, overlay, "Endless Score", {30, H() * 0.44f, W() - 60, 70}, data.endlessScoreFormat, 36);
    Buttons(world, overlay, H() * 0.58f, {{data.restart, &GameManager::Restart}, {data.backToMenu, &GameManager::BackToMenu}},
            nullptr, TextScale(field.run));
    PostEndlessOverlay::Parts parts;
    parts.infoText = &info;
    parts.scoreText = &score;
    parts.endlessLines = engine::Resources::Global().LoadText("Texts", "Endless Lines");
    parts.outcome = &director;
    parts.enemies = field.enemyManager;
    parts.run = field.run;
    overlay.AddComponent<PostEndlessOverlay>(std::move(parts));
    overlay.AddComponent<ReadOnShow>(1.0f);   // after the overlay has filled its texts
    return overlay;
}

} // namespace

// Needs field.gameManager and field.run to be set, since both are used without a check;
// field.camera may be null. It also writes the new commentator back into the run context.
void BuildGameOverlays(engine::World& world, CombatField& field) {
    const GameOverlaysData data = GameOverlaysData::Load();
    GameManager& game = *field.gameManager;
    game.Object().AddComponent<LevelManager>();   // disabled until the start sequence enables it
    // The reference is kept because the post-endless overlay is given this same director further
    // down.
    auto& director = game.Object().AddComponent<EndlessManager>(field.run);   // likewise, in endless runs
    game.Object().AddComponent<Fog>();

    auto& voice = world.CreateObject("Commentator");
    voice.AddComponent<engine::AudioSource>().SetGroup(engine::MixerGroup::Voice);
    // The language's folder is copied into the function, which turns a list of names into the
    // clips that could be loaded.
    auto clips = [own = field.run->voiceLineFolder](const std::vector<std::string>& names) {
        std::vector<Commentator::Clip> out;
        const auto& resources = engine::Resources::Global();
        for (const auto& n : names) {
            // Decided line by line, so a partly translated folder works: a line it lacks comes
            // from "Voice Lines". A name that can't be loaded is left out, and the list may come
            // back shorter or empty.
            const bool translated = !own.empty() && resources.Find(own, n, engine::AssetKind::Audio);
            if (auto clip = resources.LoadAudioClip(translated ? own : "Voice Lines", n)) out.push_back(std::move(clip));
        }
        return out;
    };
    // Stored in the run for the components that share it, and given to the controller as well.
    field.run->commentator =
        &voice.AddComponent<Commentator>(field.run, clips(data.goodPerformance), clips(data.badPerformance));
    game.SetCommentator(field.run->commentator);

    auto& canvas = UiFactory::MakeCanvas(world, "Game UI", 10);
    auto& intro = BuildIntro(world, canvas, data, field.camera, field.run);
    auto& hud = BuildHud(world, canvas, data, field.run);

    auto& pause = Overlay(world, canvas, "Pause Overlay", {0, 0, 0, 0.6f});
    Title(world, pause, data.pauseTitle, H() * 0.2f);
    const float scale = TextScale(field.run);
    Buttons(world, pause, H() * 0.4f,
            {{data.resume, &GameManager::ResumeGame}, {data.restart, &GameManager::Restart},
             {data.backToMenu, &GameManager::BackToMenu}},
            nullptr, scale);
    pause.AddComponent<ReadOnShow>(0.6f);

    auto& dead = Overlay(world, canvas, "Dead Overlay", {0.15f, 0, 0, 0.7f});
    Title(world, dead, data.deadTitle, H() * 0.2f);
    Buttons(world, dead, H() * 0.4f, {{data.restart, &GameManager::Restart}, {data.backToMenu, &GameManager::BackToMenu}},
            nullptr, scale);
    dead.AddComponent<ReadOnShow>(1.2f);

    auto& postGame = BuildPostGame(world, canvas, data, field.run);

    auto& postEndless = BuildPostEndless(world, canvas, data, field, director);

    canvas.AddComponent<PlayAlertSpeaker>(
        field.run, PlayAlertSpeaker::Texts{data.alertLifeLost, data.alertBossVulnerable, data.alertLaneCall});

    // Low-vision players get the overlays over the field (the intro card, pause, the results) in
    // white on solid black, their text half as large again; the HUD is built in that look itself.
    if (scale > 1.0f) {
        // Applied once all five overlays are complete. Their button boxes were already enlarged by
        // the same scale in Buttons, so the larger text has room.
        for (SceneObject* o : {&intro.Object(), &pause, &dead, &postGame, &postEndless}) HighContrastLook::Apply(*o, HIGH_CONTRAST_TEXT_SCALE);
    }

    auto& ui = canvas.AddComponent<UI>();
    // All six entries have the same type, so the compiler won't notice two that are swapped; keep
    // the order that SetOverlays expects.
    ui.SetOverlays({&postGame, &pause, &hud, &dead, &intro.Object(), &postEndless});
    // The controller is connected last, when UI already knows its overlays.
    game.SetUI(&ui);
    game.SetIntroOverlay(&intro);
}

} // namespace earshot
