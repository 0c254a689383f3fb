#include "engine/audio/OfflineRenderer.h"

#include <algorithm>

#include "engine/audio/AudioFormat.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/StreamDecoder.h"

namespace engine {

namespace {
// Well under a stream's ring, so one fill always covers a piece.
constexpr int64_t kPieceFrames = 4096;
}

void OfflineRenderer::Render(int64_t frames, std::vector<float>& out) {
    while (frames > 0) {
        const int n = static_cast<int>(std::min(frames, kPieceFrames));
        decoder_.FillAll();
        const size_t at = out.size();
        out.resize(at + static_cast<size_t>(n) * kMixChannels);
        mixer_.Render(out.data() + at, n);
        frames -= n;
    }
}

} // namespace engine
