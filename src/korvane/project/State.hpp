#pragma once

#include <cstdint>

namespace korvane {

// What the host is doing with a project record; the library itself never reads it.
enum class State : std::int32_t {
    None = 0,
    Load = 1,
    Save = 2,
    Update = 3,
};

}  // namespace korvane
