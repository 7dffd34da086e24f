#pragma once

// How every target line of make bench reads: "target WHAT: RATIO BOUND met" (or "NOT met").

#include <iostream>
#include <sstream>
#include <string>

namespace korvane::bench {

inline std::string Fixed(double v, int digits = 2) {
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(digits);
    out << v;
    return out.str();
}

inline void Line(const std::string& what, double ratio, const std::string& bound, bool met,
                 const std::string& extra = "") {
    std::cout << "target " << what << ": " << Fixed(ratio) << " " << bound << " " << (met ? "met" : "NOT met") << extra
              << '\n';
}

}  // namespace korvane::bench
