/*
 * Maps the page's number to a voice: 1 is Browser, 2 is ScreenReader, and anything else is Own.
 */
#include "engine/web/PageVoice.h"

#include <emscripten/emscripten.h>

EM_JS(int, earshot_page_voice, (), { return Module.earshotPage.voice(); });

namespace engine {

PageVoice CurrentPageVoice() {
    switch (earshot_page_voice()) {
    case 1: return PageVoice::Browser;
    case 2: return PageVoice::ScreenReader;
    default: return PageVoice::Own;
    }
}

} // namespace engine
