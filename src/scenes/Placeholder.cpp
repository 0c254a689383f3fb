// Keeps the game library non-empty while the first scenes are being written.
namespace earshot { int scenesPlaceholder = 0; }
