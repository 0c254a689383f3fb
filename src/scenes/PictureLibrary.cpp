/*
 * Fills a name-to-picture map on first request and answers later requests from it.
 */
#include "scenes/PictureLibrary.h"

#include <map>
#include <string>

#include "engine/draw/Picture.h"
#include "engine/resources/Resources.h"

namespace earshot {

std::shared_ptr<const engine::Picture> PictureNamed(std::string_view name) {
    static std::map<std::string, std::shared_ptr<const engine::Picture>, std::less<>> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::shared_ptr<const engine::Picture> picture;
    if (auto loaded = engine::Resources::Global().LoadPicture("Pictures", name)) {
        picture = std::make_shared<const engine::Picture>(std::move(*loaded));
    }
    // A failed load is stored as null too, so a later request for that name returns from the find
    // above without loading again.
    cache.emplace(std::string(name), picture);
    return picture;
}

} // namespace earshot
