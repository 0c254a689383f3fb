#pragma once
// The unlock catalogue: the data assets of the resource folder "Unlocks", by Name.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "content/Unlock.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Component.h"

namespace earshot {

class Unlocks : public engine::ComponentOf<Unlocks> {
public:
    Unlocks() = default;
    explicit Unlocks(earshot::Unlock defaultUnlock) : defaultUnlock(std::make_shared<const earshot::Unlock>(std::move(defaultUnlock))) {}
    // The default unlock of the data asset "data/default-unlock" (missing: an empty unlock, logged).
    static earshot::Unlock LoadDefaultUnlock(const engine::Resources& resources);

    // The unlock with that Name, else the default unlock.
    const earshot::Unlock& GetUnlock(std::string_view name) const;
    bool HasUnlock(std::string_view name) const { return unlocks.find(name) != unlocks.end(); }

    // Fills the catalogue (Awake does this with the global resources); the first of duplicates stays.
    void Load(const engine::Resources& resources);
    void Add(earshot::Unlock unlock);

protected:
    void Awake() override;

private:
    std::shared_ptr<const earshot::Unlock> defaultUnlock = std::make_shared<const earshot::Unlock>();
    std::map<std::string, std::shared_ptr<const earshot::Unlock>, std::less<>> unlocks;
};

} // namespace earshot
