#include "ui/menus/ReadOnShow.h"

#include "ui/menus/ScreenReaderHelper.h"

namespace earshot {

void ReadOnShow::OnEnable() { StartRoutine(ScreenReaderHelper::ReadFromTop(delay)); }

} // namespace earshot
