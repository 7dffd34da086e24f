#pragma once

// The pump curve file: pumps with their measured impeller curves as JSON (docs/formats.md).

#include "korvane/korvane.hpp"

#include "Support.hpp"

#include <string>
#include <vector>

namespace korvane::cli {

// Every pump of a pump curve file, validated, with its points set and its coefficients not yet
// fitted. A fault is a user error "FILE: pumps[2].curves[1].Q: ..." naming the first faulty value. "-"
// reads standard input.
std::vector<sPump> ReadPumpFile(const std::string& path);

// The same, from JSON text already read; `source` names it in messages.
std::vector<sPump> ParsePumpFile(const std::string& text, const std::string& source);

}  // namespace korvane::cli
