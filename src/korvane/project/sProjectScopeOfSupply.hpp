#pragma once

#include <array>

#include "korvane/Export.hpp"

namespace korvane {

// Which items of the scope of supply an offer includes.
struct KORVANE_EXPORT sProjectScopeOfSupply {
    bool SelectAll = false;        // all items chosen at once
    std::array<bool, 20> items{};  // one flag per scope item, all off when created

    friend bool operator==(const sProjectScopeOfSupply&, const sProjectScopeOfSupply&) = default;
};

}  // namespace korvane
