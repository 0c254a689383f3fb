/*
 * Builds a table of shared, read-only unlocks when the component wakes and looks them up by name,
 * with one default for unknown names.
 */
#include "content/Unlocks.h"

#include "engine/resources/ResourceData.h"

namespace earshot {

earshot::Unlock Unlocks::LoadDefaultUnlock(const engine::Resources& resources) {
    if (auto loaded = resources.LoadData<earshot::Unlock>("data", "default-unlock")) return *loaded;
    return earshot::Unlock{};
}

const earshot::Unlock& Unlocks::GetUnlock(std::string_view name) const {
    auto it = unlocks.find(name);
    return it == unlocks.end() ? *defaultUnlock : *it->second;
}

void Unlocks::Load(const engine::Resources& resources) {
    unlocks.clear();
    for (auto& asset : resources.LoadAllData<earshot::Unlock>("Unlocks")) Add(std::move(asset.value));
}

void Unlocks::Add(earshot::Unlock unlock) {
    // The key is copied first because the call below moves the whole unlock, and C++ leaves the
    // order of its arguments open.
    std::string name = unlock.Name;
    unlocks.emplace(std::move(name), std::make_shared<const earshot::Unlock>(std::move(unlock)));
}

void Unlocks::Awake() { Load(engine::Resources::Global()); }

} // namespace earshot
