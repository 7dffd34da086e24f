#pragma once

#include <string>
#include <vector>

#include "korvane/Export.hpp"

namespace korvane {

// The catalogue file: creating a new one with all its tables, and checking the remembered one at start.
class KORVANE_EXPORT DataBase {
public:
    // Sets the class's own file name to empty text.
    static void Init();
    // The connection text "Data Source='{0}'" with the class's own file name.
    static std::string GetConString();
    // Whether the catalogue file exists; if not, tells the user, remembers the name in the settings
    // and returns false.
    static bool LoadDataBase(const std::string& fileName);
    // Creates a new catalogue file with every table, all empty. An existing file is refused and left as it
    // was; when a table cannot be created, no half-made file is left behind.
    static void CreateNewDataBase(const std::string& fileName);
    // The names of the tables of a new catalogue, in creation order.
    static const std::vector<std::string>& TableNames();

private:
    // Creates the tables in their fixed order.
    static void CreateTables(const std::string& conString);

    static std::string fileName;
};

}  // namespace korvane
