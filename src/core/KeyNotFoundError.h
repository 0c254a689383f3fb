#pragma once
// Raised by the catalogues (levels, hats, enemies) when asked for a key they do not hold. The step
// that asked is abandoned; the message says which key.
#include <stdexcept>

namespace earshot {

class KeyNotFoundError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

} // namespace earshot
