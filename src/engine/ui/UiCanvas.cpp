/*
 * Keeps the list of enabled canvases: enabling adds one, disabling removes it, and Live hands out
 * a sorted copy.
 */
#include "engine/ui/UiCanvas.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<UiCanvas*>& Registry() {
    static std::vector<UiCanvas*> list;
    return list;
}
} // namespace

std::vector<UiCanvas*> UiCanvas::Live(const World* world) {
    std::vector<UiCanvas*> out = Registry();
    if (world) std::erase_if(out, [world](UiCanvas* c) { return &c->GetWorld() != world; });
    // Being stable, the sort leaves canvases of equal order in the order they were enabled.
    std::stable_sort(out.begin(), out.end(), [](UiCanvas* a, UiCanvas* b) { return a->sortOrder_ < b->sortOrder_; });
    return out;
}

void UiCanvas::OnEnable() { Registry().push_back(this); }
void UiCanvas::OnDisable() { std::erase(Registry(), this); }

} // namespace engine
