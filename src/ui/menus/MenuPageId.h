#pragma once
// The pages of the menu scene.
namespace earshot {

enum class MenuPageId { Main, GameMode, LevelSelect, Endless, Hats, MusicRoom, Options, Instructions, About, Credits, Keys, SoundGallery };

} // namespace earshot
