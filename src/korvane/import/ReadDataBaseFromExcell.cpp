/*
 * Splits import lines into fields and reads input files whole, within a size limit. The path and
 * the limit are static, so all callers share them, and a changed limit applies from the next read.
 */
#include "korvane/import/ReadDataBaseFromExcell.hpp"

#include "korvane/import/detail/ImportFile.hpp"

#include "korvane/Error.hpp"
#include "korvane/units/TextFile.hpp"

namespace korvane {

// The library's internals, used here by their plain names.
using namespace detail;

std::string ReadDataBaseFromExcell::ImportFilePath;
std::int64_t ReadDataBaseFromExcell::MaxFileSize = TextFile::kMaxFileSize;

// Gives one field more than there are tabs, so columns keep their positions: two tabs in a row
// yield an empty field, and an empty line yields one empty field.
std::vector<std::string> ReadDataBaseFromExcell::GetSeperatedItems(const std::string& line) {
    std::vector<std::string> items;
    std::size_t start = 0;
    for (;;) {
        std::size_t tab = line.find('\t', start);
        std::size_t end = tab == std::string::npos ? line.size() : tab;
        std::size_t first = start;
        std::size_t last = end;
        while (first < last && line[first] == ' ') ++first;
        while (last > first && line[last - 1] == ' ') --last;
        items.push_back(line.substr(first, last - first));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return items;
}

std::vector<std::string> ReadDataBaseFromExcell::ReadImportLines() {
    return ImportFile(ImportFile::Encoding::Utf8).Lines();
}

std::string ReadDataBaseFromExcell::ReadFileBytes(const std::string& path) {
    // Refused here so the error says that no file was chosen.
    if (path.empty()) throw FileError(path, "no import file is chosen");
    return TextFile::ReadBytes(path, MaxFileSize);
}

}  // namespace korvane
