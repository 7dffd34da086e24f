#pragma once

#include <string>
#include <vector>

namespace korvane {

// Fills catalogue tables from tab-separated text exports of the maker's spreadsheets.
class ReadDataBaseFromExcell {
public:
    // Path of the tab-separated import file; the host sets it before a reader runs.
    static std::string ImportFilePath;

    // The fields of one line, split at every TAB and each trimmed of blanks (character 32) at both ends.
    static std::vector<std::string> GetSeperatedItems(const std::string& line);

    // The lines of the import file as UTF-8 text, without their line ends (CR LF, LF or CR). A byte-order
    // mark selects UTF-8, UTF-16 LE or UTF-16 BE and is dropped; a last line end adds no line.
    // A missing or unreadable file is a FileError.
    static std::vector<std::string> ReadImportLines();

    // table readers

};

}  // namespace korvane
