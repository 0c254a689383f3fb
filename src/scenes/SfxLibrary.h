#pragma once
// Sound-effect clips by asset name (the resource folder "Sfx"), for configuring templates. Each
// clip is loaded once and shared by every template that names it. A name with no clip is logged
// once, naming what asked for it, and gives no clip: that sound is simply not heard.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AudioClip;
}

namespace earshot {

class SfxLibrary {
public:
    using Clip = std::shared_ptr<const engine::AudioClip>;

    // The process-wide library: a clip is read from disk once, however often the scene is built.
    static SfxLibrary& Shared();

    // An empty name is "no clip" and is not an error.
    Clip Get(const std::string& name, std::string_view usedBy);
    std::vector<Clip> GetAll(const std::vector<std::string>& names, std::string_view usedBy);

private:
    std::map<std::string, Clip, std::less<>> clips;
};

} // namespace earshot
