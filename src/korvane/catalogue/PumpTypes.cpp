/*
 * Opens the documents of pump families and lists the family names. A pump finds its family's
 * record by type; the family then builds the path through DocumentPath, which throws on a refused
 * name before the opener is called.
 */
#include "korvane/catalogue/PumpTypes.hpp"

#include <filesystem>

#include "korvane/Error.hpp"
#include "korvane/host/ComboBox.hpp"
#include "korvane/host/DocumentOpener.hpp"
#include "korvane/hydraulics/sPump.hpp"

namespace korvane {

std::string sPumpType::DocumentPath(const std::string& folder, const std::string& file) {
    // The names come from the catalogue; a name that points outside its folder is never opened.
    std::filesystem::path name(file);
    // Joining a rooted name with / could discard the folder; on Windows "C:x.pdf" has a root name
    // without being absolute.
    if (name.has_root_name() || name.has_root_directory())
        throw FileError(file, "a document name in the catalogue must not be an absolute path");
    // Whole components are compared: "a..b.pdf" passes, "x/../y.pdf" is refused.
    for (const auto& part : name)
        if (part == "..") throw FileError(file, "a document name in the catalogue must not leave its folder");
    return (std::filesystem::current_path() / folder / name).string();
}

void sPumpType::ExecuteCatalogue() const {
    DocumentOpener::Open(DocumentPath("Catalogues", Catalogue));
}

void sPumpType::ExecuteBrochure() const {
    DocumentOpener::Open(DocumentPath("Brochures", Brochure));
}

void sPump::ExecuteCatalogue() const {
    if (type.empty()) return;
    PumpTypes::GetDetails(type).ExecuteCatalogue();
}

void sPump::ExecuteBrochure() const {
    if (type.empty()) return;
    PumpTypes::GetDetails(type).ExecuteBrochure();
}

void PumpTypes::FillComboBox(ComboBox& combo) {
    // Read before Clear, so a failed read leaves the old items in place.
    std::vector<std::string> types = GetTypes();
    combo.Clear();
    for (const std::string& type : types) combo.AddItem(type);
}

std::vector<std::string> PumpTypes::GetTypes() {
    std::vector<std::string> names;
    for (const sPumpType& type : GetAllDetails()) names.push_back(type.Name);
    return names;
}

}  // namespace korvane
