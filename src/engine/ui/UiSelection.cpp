/*
 * Keeps one unowned, program-wide selection pointer, which must be cleared before the selection it
 * names dies.
 */
#include "engine/ui/UiSelection.h"

namespace engine {

namespace {
const UiSelection* g_selection = nullptr;
} // namespace

const UiSelection* UiSelection::Current() { return g_selection; }
void UiSelection::SetCurrent(const UiSelection* selection) { g_selection = selection; }

} // namespace engine
