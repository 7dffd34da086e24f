#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "korvane/Export.hpp"
#include "korvane/project/sProjectItem.hpp"
#include "korvane/units/Quantity.hpp"

namespace korvane {

// The unit fields of a project item and the kind of quantity each names.
class KORVANE_EXPORT ItemUnits {
public:
    // The quantity whose unit a field of an item holds, by its record path ("ProcessData.UnitRatedFlow");
    // none for a path that is no unit field.
    static std::optional<Quantity> QuantityOf(std::string_view path);
    // Fails with an Error naming `prefix` + the field path, the name and the known names when a unit field
    // holds a name its quantity does not know. An empty field means the working unit and passes.
    static void Check(const sProjectItem& item, const std::string& prefix = "");
};

}  // namespace korvane
