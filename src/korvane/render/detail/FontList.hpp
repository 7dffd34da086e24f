#pragma once

#include <map>
#include <string>
#include <vector>

namespace korvane::detail {

// Metric-compatible substitutes for the Windows families the charts ask for.
inline const char* SubstituteFamily(const std::string& family) {
    static const std::map<std::string, const char*> table = {
        {"Arial", "Liberation Sans"},       {"Microsoft Sans Serif", "Liberation Sans"},
        {"Tahoma", "DejaVu Sans"},          {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
    };
    const auto it = table.find(family);
    return it == table.end() ? nullptr : it->second;
}

// The families a text is drawn with, tried in this order for each character: the requested one and its
// substitute, so Latin text keeps the metrics it was laid out for, then faces that hold the Arabic script
// (Persian names, clients and liquids) and most others. The generic family comes last and is left to the
// caller, which spells it its own way.
inline std::vector<std::string> FontFamilies(const std::string& family) {
    std::vector<std::string> list;
    auto add = [&list](const std::string& name) {
        for (const auto& f : list)
            if (f == name) return;
        list.push_back(name);
    };
    if (!family.empty()) add(family);
    if (const char* s = SubstituteFamily(family)) add(s);
    add("Liberation Sans");
    add("Noto Sans Arabic");
    add("DejaVu Sans");
    return list;
}

}  // namespace korvane::detail
