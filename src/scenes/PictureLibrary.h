#pragma once
// Baked pictures by name (the bake's picture folder), decoded once per process and shared: every game
// scene shows the same faces, stars and creatures. A picture that is not there is nullptr (the
// resources log it once).
#include <memory>
#include <string_view>

namespace engine {
class Picture;
}

namespace earshot {

std::shared_ptr<const engine::Picture> PictureNamed(std::string_view name);

} // namespace earshot
