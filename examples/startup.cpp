// What a host program does at start: install its own message box, document opener and picture loader,
// read setting.cfg and the default-units file, and check the catalogue that setting.cfg remembers.
// Without a usable catalogue it makes a new, empty one and remembers that instead.
//
//   korvane_startup_example [CATALOGUE]
//
// Run it in a folder of its own: it reads and writes setting.cfg and units.cfg there, and says so first.
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "korvane/korvane.hpp"
#include "korvane/render/CairoBitmap.hpp"

int main(int argc, char** argv) {
    using namespace korvane;
    // The library keeps both files in the working directory: say so before it writes them.
    const std::filesystem::path here = std::filesystem::current_path();
    std::cout << "keeps its settings in " << (here / "setting.cfg").string() << " and " << (here / "units.cfg").string()
              << " (written when missing)\n";

    // The library talks to the user only through these; a GUI shows a dialog, this host prints.
    MessageBox::SetHandler([](const std::string& text, const std::optional<std::string>& caption) {
        std::cout << "[message" << (caption ? " " + *caption : std::string()) << "] " << text << '\n';
    });
    DocumentOpener::SetHandler([](const std::string& path) { std::cout << "[would open] " << path << '\n'; });
    Picture::SetLoader(CairoBitmap::LoadPicture);  // seal pictures are PNG files

    try {
        Settings::LoadSettings();                          // ./setting.cfg: the catalogue last used
        DefaultUnits::LoadDefaultUnits("units.cfg");       // the user's preferred units
        if (argc > 1) Settings::SetDataBaseName(argv[1]);  // the user picked a catalogue

        if (!DataBase::LoadDataBase(Settings::DataBaseName)) {
            const std::string fresh = "catalogue.db";
            if (!std::filesystem::exists(fresh)) DataBase::CreateNewDataBase(fresh);
            Settings::SetDataBaseName(fresh);
        }
        std::cout << "catalogue " << Settings::DataBaseName << '\n';
        std::cout << "units: flow " << DefaultUnits::FlowRate << ", head " << DefaultUnits::Length << ", power "
                  << DefaultUnits::Power << '\n';

        // A host combo box filled by the library: here the in-memory one.
        MemoryComboBox types;
        PumpTypes::FillComboBox(types);  // every pump type, in name order; nothing selected
        std::cout << types.Count() << " pump types";
        for (const std::string& type : types.Items) std::cout << ' ' << type;
        std::cout << '\n' << Pumps::GetAllDetails().size() << " pumps\n";
    } catch (const Error& e) {
        std::cerr << "korvane_startup_example: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
