/*
 * Keeps the catalogue file name in one shared string and carries it between the settings file and
 * the default of Catalogue.
 */
#include "korvane/units/Settings.hpp"

#include "korvane/Error.hpp"
#include "korvane/catalogue/Catalogue.hpp"
#include "korvane/host/MessageBox.hpp"
#include "korvane/units/TextFile.hpp"

namespace korvane {

namespace {
constexpr const char* kFileName = "setting.cfg";
}

std::string Settings::DataBaseName;

void Settings::LoadSettings() {
    try {
        LoadItems(TextFile::SplitLines(TextFile::Read(kFileName, true)));
    } catch (const FileError&) {
        MessageBox::Show("setting.cfg not found. A default setting will be created and used");
        CreateDefault();
        Save();
    }
}

void Settings::Save() {
    std::string out;
    SaveItems(out);
    TextFile::WriteAtomically(kFileName, out);
}

void Settings::SetDataBaseName(const std::string& dataBaseName) {
    DataBaseName = dataBaseName;
    Catalogue::SetDefault(dataBaseName);
    // Saving comes last: if the write throws, the new name is already in use but not recorded.
    Save();
}

void Settings::CreateDefault() {
    DataBaseName.clear();
}

void Settings::LoadItems(const std::vector<std::string>& lines) {
    // An empty file gives an empty name. Lines after the first are ignored, and the next Save
    // drops them.
    DataBaseName = lines.empty() ? std::string() : lines.front();
    Catalogue::SetDefault(DataBaseName);
}

void Settings::SaveItems(std::string& out) {
    out += DataBaseName + "\r\n";
}

}  // namespace korvane
