/*
 * Checks that the routine from ReadFromTop(4) resumes a paused reader and speaks the canvas's
 * label after four seconds, though the time scale is zero. The voice log is cleared after the
 * first frame, so earlier speech cannot satisfy the final checks.
 */
#include "ui/menus/ScreenReaderHelper.h"

#include <gtest/gtest.h>

#include "engine/accessibility/AccessibleElement.h"
#include "engine/accessibility/UiFactory.h"
#include "support/PlatformFixture.h"
#include "support/Probe.h"

namespace earshot {
namespace {

TEST(ScreenReaderHelper, ReadsFromTheTopAfterItsDelayInRealTimeEvenWhenTheGameIsStopped) {
    testing_support::Journal journal;
    testing_support::PlatformFixture p;
    auto& canvas = engine::UiFactory::MakeCanvas(p.world, "Canvas");
    engine::UiFactory::MakeLabel(p.world, canvas, "Title", {0.1f, 0.1f, 0.8f, 0.2f}, "Level complete");
    auto& owner = canvas.AddComponent<testing_support::Probe>("owner", &journal, false);
    p.Frame();
    p.reader.PauseReading();
    p.voice->Clear();
    p.world.Time().SetTimeScale(0);

    owner.StartRoutine(ScreenReaderHelper::ReadFromTop(4));
    // At 60 frames a second, 238 frames stop just short of four seconds; 3 more make 241, just
    // past them.
    p.Frame(60 * 4 - 2);
    EXPECT_TRUE(p.reader.IsReadingPaused()) << "not before four seconds";
    EXPECT_TRUE(p.voice->Texts().empty());
    p.Frame(3);
    EXPECT_FALSE(p.reader.IsReadingPaused());
    ASSERT_FALSE(p.voice->Texts().empty());
    EXPECT_NE(p.voice->Texts().front().find("Level complete"), std::string::npos);
}

} // namespace
} // namespace earshot
