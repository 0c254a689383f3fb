#include "core/StarCategoryHelper.h"

#include <cstdint>

namespace earshot {

int StarCategoryHelper::CalculateStarCount(StarCategory sc) {
    // Unsigned, so that a stored negative value clears its sign bit like any other.
    auto bits = static_cast<std::uint32_t>(static_cast<std::int32_t>(sc));
    int count = 0;
    while (bits != 0) {
        bits &= bits - 1;
        ++count;
    }
    return count;
}

int StarCategoryHelper::StarCategoryLength() { return 3; }

} // namespace earshot
