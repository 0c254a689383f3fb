// The earshot executable. Start-up and options come with the services; for now it only proves the
// engine links.
#include "engine/scene/World.h"

int main() {
    engine::World world;
    world.RunFrame(1.0 / 60);
    return 0;
}
