// The earshot executable: `earshot [options]` plays the game; `earshot levels check [DIR]` checks
// level files. `earshot --help` lists the options.
#include <iostream>
#include <string>
#include <string_view>

#include "app/Launcher.h"
#include "app/Options.h"
#include "content/LevelCheck.h"
#include "content/TextCheck.h"

int main(int argc, char** argv) {
    // earshot levels check [DIR]
    if (argc >= 3 && std::string_view(argv[1]) == "levels" && std::string_view(argv[2]) == "check") {
        std::string report;
        int status = earshot::RunLevelsCheck(argc - 3, argv + 3, report);
        std::cout << report;
        return status;
    }
    // earshot texts check|extract [--assets ROOT]
    if (argc >= 3 && std::string_view(argv[1]) == "texts") {
        const std::string_view what = argv[2];
        if (what == "check" || what == "extract") {
            std::string report;
            int status = what == "check" ? earshot::RunTextsCheck(argc - 3, argv + 3, report)
                                         : earshot::RunTextsExtract(argc - 3, argv + 3, report);
            std::cout << report;
            return status;
        }
    }
    auto parsed = earshot::app::ParseOptions(argc, argv);
    if (parsed.exitCode) return *parsed.exitCode;
    return earshot::app::RunGame(parsed.options);
}
