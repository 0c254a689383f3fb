/*
 * Forwards pack requests and queries to the page's JavaScript and turns its integer states and
 * allocated strings into C++ values. No pack state is kept here, so each query asks the page
 * again.
 */
#include "engine/web/PageAssetPacks.h"

#include <emscripten/emscripten.h>

#include <cstdlib>

EM_JS(void, earshot_page_fetch_pack, (const char* name), { Module.earshotPage.fetchPack(UTF8ToString(name)); });
EM_JS(int, earshot_page_pack_state, (const char* name), { return Module.earshotPage.packState(UTF8ToString(name)); });
// Returns UTF-8 text in a _malloc block that the caller must free; the extra byte holds the
// terminator.
EM_JS(char*, earshot_page_pack_failure, (const char* name), {
    var text = Module.earshotPage.packFailure(UTF8ToString(name)) || "";
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

namespace engine {

namespace {
// The page's answers (web/earshot-page.js packState).
constexpr int kPageReady = 0;
constexpr int kPageLoading = 1;
} // namespace

void PageAssetPacks::Request(const std::string& pack) { earshot_page_fetch_pack(pack.c_str()); }

PackState PageAssetPacks::State(const std::string& pack) const {
    const int state = earshot_page_pack_state(pack.c_str());
    if (state == kPageReady) return PackState::Ready;
    if (state == kPageLoading) return PackState::Loading;
    // Every answer other than 0 or 1 counts as a failure.
    return PackState::Failed;
}

std::string PageAssetPacks::Failure(const std::string& pack) const {
    char* text = earshot_page_pack_failure(pack.c_str());
    std::string out(text ? text : "");
    std::free(text);
    return out;
}

} // namespace engine
