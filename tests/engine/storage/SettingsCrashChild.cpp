// Crash helper: opens the store in the folder given, reports the step it found, then saves step
// after step forever, reporting each step once its flush has returned. The test kills it.
#include <cstdio>
#include <string>

#include <unistd.h>

#include "SettingsCrashState.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    engine::SettingsStore store(std::string(argv[1]) + "/player.json");
    int n = crash_state::Step(store);
    std::string line = "start " + std::to_string(n) + "\n";
    if (::write(1, line.data(), line.size()) < 0) return 3;
    if (n < -1) return 4;   // the test reports this as damage
    for (n = n < 0 ? 1 : n + 1;; ++n) {
        crash_state::Write(store, n);
        if (!store.Flush()) return 5;
        line = std::to_string(n) + "\n";
        if (::write(1, line.data(), line.size()) < 0) return 3;
    }
}
