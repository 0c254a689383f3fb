#pragma once
// The audio service's clips and players, from the data asset "data/audio". Music and ambience are
// named by their asset names in the resource folders "Music" and "Ambience".
#include <string>
#include <tuple>
#include <vector>

#include "engine/json/JsonFields.h"

namespace earshot {

struct AudioSettings {
    // The title a player reads for a music clip whose asset name is none.
    struct TrackTitle {
        std::string music, title;   // the clip's name in `music`, and the title read for it
        static constexpr auto JsonFields() {
            return std::tuple{engine::json::Field{"music", &TrackTitle::music}, engine::json::Field{"title", &TrackTitle::title}};
        }
    };

    // The music room lists the first ostTrackCount tracks of `music`, in this order.
    int ostTrackCount = 0;
    std::vector<std::string> music;
    std::vector<TrackTitle> titles;
    std::vector<std::string> ambience;
    bool musicLoop = true;
    bool ambienceLoop = true;
    float ambienceVolume = 1.0f;
    float sfxVolume = 1.0f;

    static constexpr auto JsonFields() {
        using engine::json::Field;
        using A = AudioSettings;
        return std::tuple{Field{"ostTrackCount", &A::ostTrackCount}, Field{"music", &A::music}, Field{"titles", &A::titles},
                          Field{"ambience", &A::ambience},           Field{"musicLoop", &A::musicLoop},
                          Field{"ambienceLoop", &A::ambienceLoop},   Field{"ambienceVolume", &A::ambienceVolume},
                          Field{"sfxVolume", &A::sfxVolume}};
    }
};

} // namespace earshot
