#include "korvane/import/ReadDataBaseFromExcell.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "korvane/Error.hpp"

namespace korvane {

std::string ReadDataBaseFromExcell::ImportFilePath;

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

namespace {

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// UTF-16 text (after its byte-order mark) as UTF-8; an unpaired surrogate becomes U+FFFD.
std::string FromUtf16(const std::string& bytes, std::size_t start, bool bigEndian) {
    std::string out;
    auto unit = [&](std::size_t i) -> char32_t {
        auto a = static_cast<unsigned char>(bytes[i]);
        auto b = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? static_cast<char32_t>((a << 8) | b) : static_cast<char32_t>((b << 8) | a);
    };
    for (std::size_t i = start; i + 1 < bytes.size(); i += 2) {
        char32_t c = unit(i);
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < bytes.size()) {
            char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                AppendUtf8(out, 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        AppendUtf8(out, c >= 0xD800 && c < 0xE000 ? char32_t{0xFFFD} : c);
    }
    return out;
}

}  // namespace

std::vector<std::string> ReadDataBaseFromExcell::ReadImportLines() {
    const std::string& path = ImportFilePath;
    if (path.empty()) throw FileError(path, "no import file is chosen");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw FileError(path, std::string("the import file cannot be opened: ") + std::strerror(errno));
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw FileError(path, "the import file cannot be read");

    std::string text;
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0)
        text = bytes.substr(3);
    else if (bytes.rfind("\xFF\xFE", 0) == 0)
        text = FromUtf16(bytes, 2, false);
    else if (bytes.rfind("\xFE\xFF", 0) == 0)
        text = FromUtf16(bytes, 2, true);
    else
        text = std::move(bytes);

    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    }
    return lines;
}

}  // namespace korvane
