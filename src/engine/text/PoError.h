#pragma once
// A catalogue file that cannot be read; the message names the file and the line.
#include <stdexcept>

namespace engine {

class PoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace engine
