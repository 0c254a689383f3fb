#pragma once
#include "core/StarCategory.h"

namespace earshot {

class StarCategoryHelper {
public:
    // The number of set bits; bits outside the named categories count too.
    static int CalculateStarCount(StarCategory sc);
    // The number of named categories: the most stars one level can give.
    static int StarCategoryLength();
};

} // namespace earshot
