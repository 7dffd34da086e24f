#pragma once

#include <cstdint>

namespace korvane {

// What the host is doing with a project record; the library itself never reads it.
enum class State : std::int32_t {
    None = 0,    // nothing in progress
    Load = 1,    // the project is being read
    Save = 2,    // the project is being written
    Update = 3,  // the project is being changed
};

}  // namespace korvane
