#include "engine/accessibility/ReadingOrder.h"

#include <algorithm>

#include "engine/accessibility/AccessibleElement.h"

namespace engine {

std::vector<AccessibleElement*> ReadingOrder::Compute(std::vector<AccessibleElement*> elements) {
    std::erase_if(elements, [](AccessibleElement* e) { return !e || !e->IsActiveAndEnabled(); });
    struct Item {
        AccessibleElement* e;
        Rect r;
        size_t index;
    };
    std::vector<Item> items;
    items.reserve(elements.size());
    for (size_t i = 0; i < elements.size(); ++i) items.push_back({elements[i], elements[i]->ScreenRect(), i});
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.r.y < b.r.y; });

    std::vector<AccessibleElement*> out;
    out.reserve(items.size());
    size_t rowStart = 0;
    while (rowStart < items.size()) {
        // A row: everything whose top is close to the first element's top.
        size_t rowEnd = rowStart + 1;
        float top = items[rowStart].r.y;
        float tolerance = items[rowStart].r.h / 2;
        while (rowEnd < items.size()) {
            float t = std::min(tolerance, items[rowEnd].r.h / 2);
            if (items[rowEnd].r.y - top > t) break;
            ++rowEnd;
        }
        std::stable_sort(items.begin() + static_cast<long>(rowStart), items.begin() + static_cast<long>(rowEnd),
                         [](const Item& a, const Item& b) {
                             if (a.r.x != b.r.x) return a.r.x < b.r.x;
                             return a.index < b.index;
                         });
        for (size_t i = rowStart; i < rowEnd; ++i) out.push_back(items[i].e);
        rowStart = rowEnd;
    }
    return out;
}

} // namespace engine
