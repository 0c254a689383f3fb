#pragma once
// The page the web build runs in, as the engine sees it: what it shows and keeps for the player and
// for tests. Web build only (src/engine/web is compiled there alone); the page's own script
// (web/earshot-page.js) answers each call.
#include <string>
#include <string_view>

namespace engine {

class WebPage {
public:
    // Hands the page the engine's trace lines (window.earshot.trace) and saves the settings store's
    // files to the browser's storage after every write.
    static void Connect();

    // Puts `text` in the page's live region, for the player's screen reader, and lets the browser's
    // own voice say it where it has one. interrupt: cuts off what the browser's voice was saying.
    // alert: the assertive region, read over whatever the phone's reader was saying (a play alert);
    // else the polite one, read in turn.
    static void Say(std::string_view text, bool interrupt, int rate, bool alert = false);
    static void StopSaying();
    // The browser's voice is still speaking, or the page still holds the last text for the time a
    // screen reader takes to read it.
    static bool Saying();

    // The game has ended with this exit code (0: the bot's run is over, or a limit was reached; 2: a
    // bad option, whose message went to the page's error output): the page says so.
    static void Ended(int code);
    // A frame took this many milliseconds of the page's thread (window.earshot.frames keeps the
    // count, the total and the longest, for the benchmarks).
    static void FrameCost(double ms);
    // Milliseconds since the page started, for the frame loop.
    static double NowMs();
};

} // namespace engine
