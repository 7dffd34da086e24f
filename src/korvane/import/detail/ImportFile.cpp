#include "korvane/import/detail/ImportFile.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "korvane/Error.hpp"
#include "korvane/NumberText.hpp"
#include "korvane/import/ReadDataBaseFromExcell.hpp"
#include "korvane/units/TextFile.hpp"

namespace korvane::detail {

namespace {

// UTF-16 text of a Latin-script sheet: a NUL in (nearly) every other byte.
bool LooksLikeUtf16(const std::string& text) {
    std::size_t even = 0, odd = 0;
    const std::size_t n = std::min<std::size_t>(text.size(), 4096);
    for (std::size_t i = 0; i < n; ++i) (i % 2 == 0 ? even : odd) += text[i] == '\0' ? 1 : 0;
    return std::max(even, odd) * 4 >= n;
}

std::string FieldCount(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " field" : " fields");
}

}  // namespace

// ---------------------------------------------------------------- the file

ImportFile::ImportFile(Encoding encoding) : path_(ReadDataBaseFromExcell::ImportFilePath), encoding_(encoding) {
    std::string bytes = ReadDataBaseFromExcell::ReadFileBytes(path_);
    // A byte-order mark names the encoding, whatever the reader expects, and is not part of the first line.
    std::optional<std::string> decoded = TextFile::FromByteOrderMark(bytes, path_);
    const bool marked = decoded.has_value();
    if (marked)
        encoding_ = Encoding::Utf8;
    else if (encoding_ == Encoding::Ansi)
        decoded = TextFile::FromCodePage(bytes, ReadDataBaseFromExcell::AnsiCodePage, path_);
    else
        decoded = std::move(bytes);
    const std::string& text = *decoded;
    // NUL is valid UTF-8 but never part of a sheet's text; text saved as UTF-16 without its mark is full
    // of them, and would otherwise land in the catalogue with a NUL between every two letters.
    if (const auto nul = text.find('\0'); nul != std::string::npos)
        throw FileError(path_, !marked && LooksLikeUtf16(text)
                                   ? "looks like UTF-16 text without a byte-order mark (save it as UTF-8, or as "
                                     "Unicode text with its mark)"
                                   : "holds a NUL character at byte " + std::to_string(nul + 1) + " of its text");
    lines_ = TextFile::SplitLines(text);
}

// ---------------------------------------------------------------- number texts

namespace importtext {

bool IsUtf8(const std::string& text) {
    for (std::size_t i = 0, n = 0; i < text.size(); i += n)
        if ((n = Utf8SequenceLength(text, i)) == 0) return false;
    return true;
}

}  // namespace importtext

// ---------------------------------------------------------------- fields

FieldReader::FieldReader(const ImportFile& file, std::size_t lineIndex)
    : file_(file), line_(lineIndex), fields_(ReadDataBaseFromExcell::GetSeperatedItems(file.Lines()[lineIndex])) {}

void FieldReader::Fail(std::size_t index, std::string_view column, const std::string& text,
                       const std::string& expected) const {
    throw ImportError(file_.Path(), LineNumber(), static_cast<std::int32_t>(index) + 1, std::string(column), text,
                      expected);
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

}  // namespace korvane::detail
