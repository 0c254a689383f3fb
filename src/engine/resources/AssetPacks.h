#pragma once
// Where a group of assets (a pack: a level's voice lines and ambience, a music track) comes from
// before the game reads it. On the desktop every asset is on disk, so every pack is ready at once;
// in the browser the page downloads a pack into the file system when asked. The game asks for the
// packs a scene needs before it loads that scene, and waits for them without blocking a frame.
#include <string>

namespace engine {

enum class PackState { Ready, Loading, Failed };

class AssetPacks {
public:
    virtual ~AssetPacks() = default;
    // Starts getting the pack (again, after a failure); nothing happens for a pack already in.
    virtual void Request(const std::string& pack) = 0;
    virtual PackState State(const std::string& pack) const = 0;
    // What went wrong with a failed pack, said to the player as it is ("the download failed: ...").
    virtual std::string Failure(const std::string& pack) const = 0;

    // The process's packs: the one installed by the platform's start-up, else the local disk's.
    static AssetPacks& Current();
    // The platform's start-up installs its own (it outlives the game); null goes back to the disk.
    static void Install(AssetPacks* packs);
};

} // namespace engine
