#include "game/actioncam/ShotRecording.h"

#include <algorithm>

namespace wildscope {

std::size_t ShotRecording::frameAt(float seconds) const {
    if (frames.empty()) return 0;
    auto after =
        std::upper_bound(frames.begin(), frames.end(), seconds, [](float s, const ShotFrame& f) { return s < f.time; });
    return after == frames.begin() ? 0 : std::size_t(after - frames.begin()) - 1;
}

}  // namespace wildscope
