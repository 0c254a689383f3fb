// The earshot executable. Start-up and options come with the services; for now it only proves the
// engine links, and runs the content tools.
#include <iostream>
#include <string>
#include <string_view>

#include "content/LevelCheck.h"
#include "engine/scene/World.h"

int main(int argc, char** argv) {
    // earshot levels check [DIR]
    if (argc >= 3 && std::string_view(argv[1]) == "levels" && std::string_view(argv[2]) == "check") {
        std::string report;
        int status = earshot::RunLevelsCheck(argc - 3, argv + 3, report);
        std::cout << report;
        return status;
    }
    engine::World world;
    world.RunFrame(1.0 / 60);
    return 0;
}
