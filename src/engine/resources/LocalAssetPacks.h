#pragma once
// Every asset is on disk already: each pack is ready the moment it is asked for.
#include "engine/resources/AssetPacks.h"

namespace engine {

class LocalAssetPacks final : public AssetPacks {
public:
    void Request(const std::string&) override {}
    PackState State(const std::string&) const override { return PackState::Ready; }
    std::string Failure(const std::string&) const override { return {}; }
};

} // namespace engine
