#include "ui/menus/ScreenReaderHelper.h"

#include "engine/accessibility/ScreenReader.h"
#include "engine/app/Trace.h"

namespace earshot {

engine::Routine ScreenReaderHelper::ReadFromTop(float delay) {
    co_await engine::WaitRealSeconds(delay);
    // A run without a screen reader (some tests, tools) has nothing to hand the screen to.
    if (auto* reader = engine::ScreenReader::Current()) {
        reader->ResumeReading();
        reader->ReadFromTop();
    }
    engine::Trace::Event("read_from_top").Write();
}

} // namespace earshot
