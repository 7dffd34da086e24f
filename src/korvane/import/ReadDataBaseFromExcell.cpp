#include "korvane/import/ReadDataBaseFromExcell.hpp"

#include "korvane/import/detail/ImportFile.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "korvane/Error.hpp"

namespace korvane {

std::string ReadDataBaseFromExcell::ImportFilePath;
std::int64_t ReadDataBaseFromExcell::MaxFileSize = std::int64_t{128} << 20;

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
    if (path.empty()) throw FileError(path, "no import file is chosen");
    // Looked at before it is opened: opening a pipe waits for a writer, and a device may never end.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) throw FileError(path, std::string("cannot be opened: ") + std::strerror(errno));
    if (S_ISDIR(st.st_mode)) throw FileError(path, "is a folder, not a file");
    if (!S_ISREG(st.st_mode)) throw FileError(path, "is not a regular file (a pipe, device or socket cannot be read)");
    const auto limit = [] {
        return "is larger than the limit of " + std::to_string(MaxFileSize) + " bytes for an input file";
    };
    if (st.st_size > MaxFileSize) throw FileError(path, limit());
    std::ifstream in(path, std::ios::binary);
    if (!in) throw FileError(path, std::string("cannot be opened: ") + std::strerror(errno));
    // The file may grow while it is read; no more than the limit is taken.
    std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad()) throw FileError(path, "cannot be read");
    if (in && in.peek() != std::char_traits<char>::eof()) {
        std::string more((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (static_cast<std::int64_t>(bytes.size() + more.size()) > MaxFileSize) throw FileError(path, limit());
        bytes += more;
    }
    return bytes;
}

}  // namespace korvane
