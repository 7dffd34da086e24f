#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "korvane/Export.hpp"
#include "korvane/units/Quantity.hpp"

namespace korvane {

// The unit names the library knows per kind of quantity, and the check that a name read from a file, a
// setting or a request is one of them.
class KORVANE_EXPORT UnitNames {
public:
    // The names of `quantity`, its working unit first; names are compared exactly ("kw" is not "KW").
    static const std::vector<std::string>& Known(Quantity quantity);
    // Whether `unit` is a name of `quantity`.
    static bool IsKnown(Quantity quantity, std::string_view unit);
    // The names of `quantity` for a message: "m3/h, lit/s, lit/min, USgpm".
    static std::string List(Quantity quantity);
    // Fails with an Error naming `where` (a file and its field, say), the name and the known names unless
    // `unit` is a name of `quantity`.
    static void Check(Quantity quantity, std::string_view unit, std::string_view where);
    // Whether `unit` is a name of any quantity.
    static bool IsAnyKnown(std::string_view unit);
};

}  // namespace korvane
