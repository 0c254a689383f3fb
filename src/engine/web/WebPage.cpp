/*
 * Passes the engine's calls to the page's script through small inline JavaScript functions,
 * turning C++ strings and flags into values JavaScript can read. Connect hooks trace lines and
 * settings writes up to the page, so those flow by themselves afterwards; the rest are direct
 * calls. No state is kept here.
 */
#include "engine/web/WebPage.h"

#include <emscripten/emscripten.h>

#include "engine/app/Trace.h"
#include "engine/storage/SettingsStore.h"

// The page's script defines Module.earshotPage; each call is one of its methods.
EM_JS(void, earshot_page_trace, (const char* line), { Module.earshotPage.trace(UTF8ToString(line)); });
EM_JS(void, earshot_page_save, (), { Module.earshotPage.save(); });
EM_JS(void, earshot_page_say, (const char* text, int interrupt, int rate, int alert),
      { Module.earshotPage.say(UTF8ToString(text), interrupt != 0, rate, alert != 0); });
EM_JS(void, earshot_page_stop_saying, (), { Module.earshotPage.stopSaying(); });
EM_JS(int, earshot_page_saying, (), { return Module.earshotPage.saying() ? 1 : 0; });
EM_JS(void, earshot_page_frame, (double ms), { Module.earshotPage.frame(ms); });
EM_JS(void, earshot_page_ended, (int code), { Module.earshotPage.ended(code); });

namespace engine {

namespace {
void TraceLine(const std::string& line) { earshot_page_trace(line.c_str()); }
void Save() { earshot_page_save(); }
} // namespace

void WebPage::Connect() {
    Trace::SetLineSink(&TraceLine);
    SettingsStore::SetAfterWrite(&Save);
}

void WebPage::Say(std::string_view text, bool interrupt, int rate, bool alert) {
    // UTF8ToString reads up to a zero byte, which a string_view need not have at its end: a
    // 5-character view into a longer buffer would be read past its fifth character without this
    // copy.
    const std::string copy(text);
    earshot_page_say(copy.c_str(), interrupt ? 1 : 0, rate, alert ? 1 : 0);
}

void WebPage::StopSaying() { earshot_page_stop_saying(); }
bool WebPage::Saying() { return earshot_page_saying() != 0; }
void WebPage::Ended(int code) { earshot_page_ended(code); }
void WebPage::FrameCost(double ms) { earshot_page_frame(ms); }
double WebPage::NowMs() { return emscripten_get_now(); }

} // namespace engine
