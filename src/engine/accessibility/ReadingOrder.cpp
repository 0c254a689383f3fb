#include "engine/accessibility/ReadingOrder.h"

#include <algorithm>
#include <map>

#include "engine/accessibility/AccessibleElement.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"

namespace engine {

namespace {

// One thing to place: an element, or a whole scrolling list (block >= 0) standing at its frame.
struct Item {
    AccessibleElement* e;
    Rect r;
    size_t index;
    int block;
};

// The nearest scroll view holding the element, or null.
SceneObject* ScrollOwner(const AccessibleElement& e) {
    for (SceneObject* o = e.Object().Parent(); o; o = o->Parent()) {
        if (o->GetComponent<ScrollView>()) return o;
    }
    return nullptr;
}

// Top to bottom, rows left to right (the order the header describes).
void SortRows(std::vector<Item>& items) {
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.r.y < b.r.y; });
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
        rowStart = rowEnd;
    }
}

} // namespace

std::vector<AccessibleElement*> ReadingOrder::Compute(std::vector<AccessibleElement*> elements) {
    std::erase_if(elements, [](AccessibleElement* e) { return !e || !e->IsActiveAndEnabled(); });
    // A scrolling list is read as one block at the place of its frame, its entries in their own
    // order: entries scrolled out of the frame lie below the page's other controls on screen, and
    // would otherwise be read after them (a page's Back button in the middle of a long list).
    std::vector<Item> outer;
    std::vector<std::vector<Item>> blocks;
    std::map<SceneObject*, int> blockOf;
    for (size_t i = 0; i < elements.size(); ++i) {
        AccessibleElement* e = elements[i];
        Item item{e, e->ScreenRect(), i, -1};
        SceneObject* owner = ScrollOwner(*e);
        auto* frame = owner ? owner->GetComponent<RectTransform>() : nullptr;
        if (!frame) {
            outer.push_back(item);
            continue;
        }
        auto [it, fresh] = blockOf.emplace(owner, static_cast<int>(blocks.size()));
        if (fresh) {
            blocks.emplace_back();
            outer.push_back({nullptr, frame->ScreenRect(), i, it->second});
        }
        blocks[static_cast<size_t>(it->second)].push_back(item);
    }
    SortRows(outer);
    std::vector<AccessibleElement*> out;
    out.reserve(elements.size());
    for (auto& item : outer) {
        if (item.block < 0) {
            out.push_back(item.e);
            continue;
        }
        auto& members = blocks[static_cast<size_t>(item.block)];
        SortRows(members);
        for (auto& m : members) out.push_back(m.e);
    }
    return out;
}

} // namespace engine
