#pragma once

#include <string>
#include <vector>

#include "korvane/Export.hpp"

namespace korvane {

// The settings file "setting.cfg" in the working directory: one line, the catalogue file last used.
class KORVANE_EXPORT Settings {
public:
    static std::string DataBaseName;  // path of the catalogue file as the host gave it; empty until loaded

    // Reads "setting.cfg" and hands the name to the catalogue access; a missing or unreadable file is
    // reported and replaced by one with an empty name.
    static void LoadSettings();
    // Writes DataBaseName as the only line of "setting.cfg".
    static void Save();
    // Switches the working catalogue file and records it in "setting.cfg".
    static void SetDataBaseName(const std::string& dataBaseName);
    // Empties DataBaseName (the catalogue access keeps its name).
    static void CreateDefault();

private:
    static void LoadItems(const std::vector<std::string>& lines);
    static void SaveItems(std::string& out);
};

}  // namespace korvane
