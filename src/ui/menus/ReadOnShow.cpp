/*
 * Each enable starts a new routine that awaits two screen-reader steps in turn.
 */
#include "ui/menus/ReadOnShow.h"

#include "ui/menus/ScreenReaderHelper.h"

namespace earshot {

void ReadOnShow::OnEnable() { StartRoutine(ReadThenFocusFirstControl()); }

engine::Routine ReadOnShow::ReadThenFocusFirstControl() {
    co_await ScreenReaderHelper::ReadFromTop(delay);
    // Reached only once the ReadFromTop wait has ended.
    co_await ScreenReaderHelper::FocusAfterReading(&Object());
}

} // namespace earshot
