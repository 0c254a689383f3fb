#pragma once
// The phone's own vibration, where the browser has it (navigator.vibrate: Android's browsers, not
// iOS Safari): the game's rumble is felt on the phone itself when no game pad takes it.
namespace engine {

// Vibrates for this long; false where the browser cannot.
bool VibratePhone(double seconds);

} // namespace engine
