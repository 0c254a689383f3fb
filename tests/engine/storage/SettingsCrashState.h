#pragma once
// The state the crash helper saves at step n, and the check that a loaded store holds exactly one
// such state. Shared by the helper and the test.
#include <string>

#include "engine/storage/SettingsStore.h"

namespace crash_state {

constexpr int kKeys = 20;

inline std::string Text(int n) { return std::string(1500, static_cast<char>('a' + n % 26)) + std::to_string(n); }

inline void Write(engine::SettingsStore& s, int n) {
    for (int k = 0; k < kKeys; ++k) s.SetInt("key " + std::to_string(k), n);
    s.SetFloat("half", n * 0.5f);
    s.SetString("text", Text(n));
    s.SetInt("n", n);
}

// The step the store holds, -1 for an empty store, or -2 when it holds no single complete step.
inline int Step(const engine::SettingsStore& s) {
    if (s.Entries().empty()) return -1;
    int n = s.GetInt("n", -2);
    if (n < 0) return -2;
    for (int k = 0; k < kKeys; ++k) {
        if (s.GetInt("key " + std::to_string(k), -2) != n) return -2;
    }
    if (s.GetFloat("half", -1.0f) != n * 0.5f || s.GetString("text") != Text(n)) return -2;
    return n;
}

} // namespace crash_state
