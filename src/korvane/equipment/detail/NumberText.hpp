#pragma once

#include <optional>
#include <string>
#include <vector>

namespace korvane {

// Numbers typed by the user or stored as catalogue text, in the process's number format.
class NumberText {
public:
    // The whole text as a number (blanks around it allowed); nothing when it does not read as one or leaves the
    // single-precision range.
    static std::optional<float> ReadNumber(const std::string& text);

    // The text cut at every space; neighbouring spaces leave empty pieces between them.
    static std::vector<std::string> SplitAtSpaces(const std::string& text);
};

}  // namespace korvane
