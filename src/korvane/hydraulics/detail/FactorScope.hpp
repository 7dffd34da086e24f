#pragma once

#include "korvane/Export.hpp"

namespace korvane::detail {

// While one lives, the viscosity correction of each best-efficiency point met on this thread is computed
// once and then looked up. The steps of one rating ask for the same few points over and over (each curve's
// and the trimmed impeller's), and each costs a dozen powers and logarithms. The values are those of the
// computation itself; the outermost scope starts afresh and its values serve nobody once it ends, so no
// rating sees another's work.
class KORVANE_EXPORT FactorScope {
public:
    FactorScope();
    ~FactorScope();
    FactorScope(const FactorScope&) = delete;
    FactorScope& operator=(const FactorScope&) = delete;

private:
    bool outermost_;
};

}  // namespace korvane::detail
