/*
 * Hands out the installed packs object, which it does not own, or a local fallback built on first
 * use.
 */
#include "engine/resources/AssetPacks.h"

#include "engine/resources/LocalAssetPacks.h"

namespace engine {

namespace {
AssetPacks* g_installed = nullptr;
} // namespace

AssetPacks& AssetPacks::Current() {
    static LocalAssetPacks local;
    return g_installed ? *g_installed : local;
}

void AssetPacks::Install(AssetPacks* packs) { g_installed = packs; }

} // namespace engine
