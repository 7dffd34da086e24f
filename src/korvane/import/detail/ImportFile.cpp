#include "korvane/import/detail/ImportFile.hpp"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <locale>
#include <sstream>

#include "korvane/Error.hpp"
#include "korvane/detail/NumberText.hpp"
#include "korvane/import/ReadDataBaseFromExcell.hpp"
#include "korvane/units/detail/TextFile.hpp"

namespace korvane {

namespace {

std::string ReadBytes(const std::string& path) {
    if (path.empty()) throw FileError(path, "no import file is chosen");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw FileError(path, std::string("the import file cannot be opened: ") + std::strerror(errno));
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw FileError(path, "the import file cannot be read");
    return bytes;
}

// Bytes that are not UTF-8 shown as '?', so a message stays readable.
std::string Printable(const std::string& text) {
    if (importtext::IsUtf8(text)) return text;
    std::string out;
    for (char c : text) out += static_cast<unsigned char>(c) < 0x80 ? c : '?';
    return out;
}

std::string FieldCount(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " field" : " fields");
}

}  // namespace

// ---------------------------------------------------------------- the file

ImportFile::ImportFile(Encoding encoding) : path_(ReadDataBaseFromExcell::ImportFilePath), encoding_(encoding) {
    std::string bytes = ReadBytes(path_);
    // A byte-order mark names the encoding, whatever the reader expects, and is not part of the first line.
    std::string text;
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) {
        encoding_ = Encoding::Utf8;
        text = bytes.substr(3);
    } else if (bytes.rfind("\xFF\xFE", 0) == 0) {
        encoding_ = Encoding::Utf8;
        text = TextFile::FromCodePage(bytes.substr(2), "UTF-16LE", path_);
    } else if (bytes.rfind("\xFE\xFF", 0) == 0) {
        encoding_ = Encoding::Utf8;
        text = TextFile::FromCodePage(bytes.substr(2), "UTF-16BE", path_);
    } else if (encoding_ == Encoding::Ansi) {
        text = TextFile::FromCodePage(bytes, ReadDataBaseFromExcell::AnsiCodePage, path_);
    } else {
        text = std::move(bytes);
    }
    lines_ = TextFile::SplitLines(text);
}

// ---------------------------------------------------------------- number texts

namespace importtext {

bool IsUtf8(const std::string& text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t extra;
        char32_t code;
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        if (i + extra >= n) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            code = (code << 6) | (cc & 0x3F);
        }
        static constexpr char32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (code < least[extra] || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) return false;
        i += extra + 1;
    }
    return true;
}

}  // namespace importtext

// ---------------------------------------------------------------- fields

FieldReader::FieldReader(const ImportFile& file, std::size_t lineIndex)
    : file_(file), line_(lineIndex), fields_(ReadDataBaseFromExcell::GetSeperatedItems(file.Lines()[lineIndex])) {}

void FieldReader::Fail(std::size_t index, std::string_view column, const std::string& text,
                       const std::string& expected) const {
    throw ImportError(file_.Path(), LineNumber(), static_cast<std::int32_t>(index) + 1, std::string(column),
                      Printable(text), expected);
}

const std::string& FieldReader::Next(std::string_view column) {
    if (next_ >= fields_.size()) Fail(next_, column, "", "given: the line has only " + FieldCount(fields_.size()));
    return fields_[next_++];
}

std::string FieldReader::Text(std::string_view column) {
    const std::string& text = Next(column);
    if (file_.TextEncoding() == ImportFile::Encoding::Utf8 && !importtext::IsUtf8(text))
        Fail(next_ - 1, column, text, "UTF-8 text (save the sheet as UTF-8 or Unicode text)");
    return text;
}

std::int32_t FieldReader::Integer(std::string_view column) {
    const std::string& text = Next(column);
    const auto value = NumberText::ReadInteger(text);
    if (!value) Fail(next_ - 1, column, text, "an integer");
    return *value;
}

float FieldReader::Number(std::string_view column) {
    const std::string& text = Next(column);
    const auto number = NumberText::Read(text, NumberSource::ImportField);
    if (!number) Fail(next_ - 1, column, text, "a number");
    const double value = *number;
    auto single = static_cast<float>(value);
    if (!std::isfinite(single)) Fail(next_ - 1, column, text, "a number within the single-precision range");
    return single;
}

std::int32_t FieldReader::Truncated(std::string_view column) {
    const std::string& text = Next(column);
    const auto number = NumberText::Read(text, NumberSource::ImportField);
    if (!number) Fail(next_ - 1, column, text, "a number");
    const double value = *number;
    // The number is a single first, as every number field is; only then is it cut.
    double whole = std::trunc(static_cast<double>(static_cast<float>(value)));
    if (!(whole >= std::numeric_limits<std::int32_t>::min() && whole <= std::numeric_limits<std::int32_t>::max()))
        Fail(next_ - 1, column, text, "a number within the 32-bit integer range");
    return static_cast<std::int32_t>(whole);
}

bool FieldReader::Flag(std::string_view column) {
    return Next(column) == "1";
}

float FieldReader::FirstWord(std::string_view column) {
    const std::string& text = Next(column);
    const auto value = NumberText::Read(ReadDataBaseFromExcell::GetFirst(text), NumberSource::ImportField);
    if (!value) Fail(next_ - 1, column, text, "a number followed by an optional remark");
    auto single = static_cast<float>(*value);
    if (!std::isfinite(single)) Fail(next_ - 1, column, text, "a number within the single-precision range");
    return single;
}

// ---------------------------------------------------------------- prepared insert

PreparedInsert::PreparedInsert(std::string_view table, const std::vector<std::string_view>& columns) {
    std::string names;
    std::string marks;
    for (std::string_view column : columns) {
        if (!names.empty()) {
            names += ", ";
            marks += ", ";
        }
        names += SqlQuery::QuoteName(column);
        marks += "?";
    }
    sql_ = "INSERT INTO " + SqlQuery::QuoteName(table) + " (" + names + ") VALUES (" + marks + ")";
}

void PreparedInsert::Run(const SqlParams& values) {
    // Inside the import's transaction the statement is prepared on its first row and kept for the others.
    SqlQuery::ExecuteNonQuery(sql_, values);
}

}  // namespace korvane
