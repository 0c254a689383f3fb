#pragma once
// The browser's packs: the page downloads each into the file system under the assets root when the
// game asks (web/earshot-page.js: packs/<name>.pack, kept by the service worker for offline play)
// and answers how it went. The first pack (menus, the own voice, the first level) comes with the
// page itself.
#include "engine/resources/AssetPacks.h"

namespace engine {

class PageAssetPacks final : public AssetPacks {
public:
    void Request(const std::string& pack) override;
    PackState State(const std::string& pack) const override;
    std::string Failure(const std::string& pack) const override;
};

} // namespace engine
