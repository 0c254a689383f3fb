#pragma once
// The start-up check of the sound names the code asks for (core/SoundNames.h) against the baked
// clips: "Sfx" for the sound effects, "Voice Lines" for the voice lines. A name with no clip is
// bad content, not a crash: the sound then plays nothing (the audio service and the commentator
// ignore unknown names), so the check is the one place that says so.
#include <string>
#include <vector>

#include "engine/resources/Resources.h"

namespace earshot {

// One message per name with no clip, naming the folder, the name and the place that asks for it.
std::vector<std::string> MissingSoundNames(const engine::Resources& resources);

// Logs each missing name once (a warning) and returns how many there were.
int ReportMissingSoundNames(const engine::Resources& resources);

} // namespace earshot
