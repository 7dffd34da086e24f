#pragma once

// The load profile file of `korvane energy`: a flow fraction and its hours a year per line.

#include "Support.hpp"

#include "korvane/equipment/Energy.hpp"

#include <string>
#include <vector>

namespace korvane::cli {

// The load steps in the text of a profile file: fraction and hours separated by a comma, semicolon or tab;
// blank lines, # comments and a first line of words are skipped. A byte-order mark selects the encoding
// (spreadsheets write one). A user error naming `source` and the line for a step that does not read or
// is out of range, and for a file without any step.
std::vector<sLoadPoint> ParseProfile(const std::string& bytes, const std::string& source);

// The load steps of the profile file at `path`; "-" reads standard input.
std::vector<sLoadPoint> ReadProfile(const std::string& path);

}  // namespace korvane::cli
