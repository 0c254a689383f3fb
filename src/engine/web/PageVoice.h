#pragma once
// Who speaks in the page, as the player chose on the start screen or in the address (?voice=):
// the game's own voice into the mix (the default), the browser's voice, or the phone's own screen
// reader reading the page's controls and live regions. Asked of the page at each utterance, so a
// change there is followed at once.
namespace engine {

enum class PageVoice { Own, Browser, ScreenReader };

// The page's current choice (web/earshot-page.js answers).
PageVoice CurrentPageVoice();

} // namespace engine
