// The sanitized test run hands LeakSanitizer a list of the system libraries' own leaks
// (scripts/lsan-suppressions.txt): a windowed run's libdbus buffer no longer fails it, and this
// shows that a leak of the game's own still does.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

#if defined(__SANITIZE_ADDRESS__)
// The pointer is kept only scrambled, so nothing the leak checker scans points at the block.
constexpr uintptr_t kScramble = 0x5a5a5a5a5a5a5a5aull;

[[gnu::noinline]] uintptr_t LeakABlock() {
    auto* block = new char[48];
    block[0] = 1;
    return reinterpret_cast<uintptr_t>(block) ^ kScramble;
}
#endif

TEST(LeakCheck, ALeakOfTheGamesOwnIsStillFoundWithTheLibrariesLeaksSuppressed) {
#if !defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "Skipped: only the sanitized build looks for leaks.";
#else
    const char* options = std::getenv("LSAN_OPTIONS");
    ASSERT_TRUE(options && std::string(options).find("lsan-suppressions.txt") != std::string::npos)
        << "the sanitized tests run with scripts/lsan-suppressions.txt (LSAN_OPTIONS is set for them by tests/CMakeLists.txt)";
    const uintptr_t hidden = LeakABlock();
    EXPECT_NE(__lsan_do_recoverable_leak_check(), 0) << "a block of ours that nothing points at is a leak";
    delete[] reinterpret_cast<char*>(hidden ^ kScramble);
#endif
}

} // namespace
