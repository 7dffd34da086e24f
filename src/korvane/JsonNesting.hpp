#pragma once

// How deep the values of a JSON text nest. Every JSON file the system reads (project, pump
// curve and lab-test files) is checked before it is parsed: copying, comparing and writing a parsed
// document recurse once per level, so a small file of 100000 nested arrays would overflow the stack.
// Public, so a program that reads such files (the tool among them) checks them the same way.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "korvane/Export.hpp"

namespace korvane {

class KORVANE_EXPORT JsonNesting {
public:
    // Deepest nesting of arrays and objects taken; the system's own files need fewer than 10 levels.
    static constexpr std::size_t MaxDepth = 64;

    // The JSON path (e.g. "pumps[0].curves[0][0]") of the first array or object nested deeper than
    // MaxDepth, or nothing. Text that is not JSON gives nothing: the parser itself says where it fails.
    static std::optional<std::string> TooDeep(std::string_view text);

    // The problem in words, for a file's error message: "PATH: nested deeper than 64 levels".
    static std::string Problem(const std::string& path);
};

}  // namespace korvane
