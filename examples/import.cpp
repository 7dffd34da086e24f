// Replaces the couplings of a catalogue with the rows of a tab-separated export and lists them.
//
//   korvane_import_example CATALOGUE COUPLINGS.txt
//
// A faulty line leaves the table as it was; the error names the file, line, field and column.
#include <iostream>

#include "korvane/korvane.hpp"

int main(int argc, char** argv) {
    using namespace korvane;
    if (argc != 3) {
        std::cerr << "usage: korvane_import_example CATALOGUE COUPLINGS.txt\n";
        return 1;
    }
    SqlQuery::dataBaseName = argv[1];
    try {
        ReadDataBaseFromExcell::ImportFilePath = argv[2];
        ReadDataBaseFromExcell::ReadCouplings();
    } catch (const ImportError& e) {
        std::cerr << e.what() << '\n';  // "couplings.txt line 3 field 2 (TkN): '6o' is not an integer"
        std::cerr << "line " << e.Line() << ", field " << e.Field() << ", column " << e.Column() << '\n';
    } catch (const Error& e) {
        std::cerr << "korvane_import_example: " << e.what() << '\n';
        return 1;
    }
    for (const sCoupling& c : Couplings::GetAllDetails())
        std::cout << "size " << c.size << ": bores " << c.MotorSideBoreDia << " / " << c.PumpSideBoreDia << '\n';
    return 0;
}
