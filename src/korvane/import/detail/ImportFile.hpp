#pragma once

// Internal to the readers: the lines of the import file, the fields of one line read by kind, and a
// prepared insert reused for every row of one import.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "korvane/catalogue/SqlQuery.hpp"
#include "korvane/catalogue/Table.hpp"

namespace korvane::detail {

// The import file, read once: its path, its encoding and its lines as UTF-8 text.
class ImportFile {
public:
    enum class Encoding : std::int32_t { Utf8, Ansi };

    // Reads the file named by the import setting; a missing or unreadable file is a FileError.
    explicit ImportFile(Encoding encoding);

    const std::string& Path() const { return path_; }
    Encoding TextEncoding() const { return encoding_; }
    const std::vector<std::string>& Lines() const { return lines_; }

private:
    std::string path_;
    Encoding encoding_;
    std::vector<std::string> lines_;
};

// The fields of one line, read strictly in order. Every read names its column, so a failure tells the
// user exactly which cell of the sheet to fix.
class FieldReader {
public:
    FieldReader(const ImportFile& file, std::size_t lineIndex);

    std::string Text(std::string_view column);        // the trimmed field
    std::int32_t Integer(std::string_view column);    // decimal integer, optional sign
    float Number(std::string_view column);            // decimal number in the user's regional format
    std::int32_t Truncated(std::string_view column);  // a number cut toward zero
    bool Flag(std::string_view column);               // true only for exactly "1"
    float FirstWord(std::string_view column);         // the number before the first blank

    std::size_t Count() const { return fields_.size(); }
    const std::string& Peek(std::size_t index) const { return fields_[index]; }  // a field by position, unread
    std::int32_t LineNumber() const { return static_cast<std::int32_t>(line_) + 1; }

    // Moves to a field by position (0-based), for layouts that skip columns.
    void Seek(std::size_t index) { next_ = index; }

    [[noreturn]] void Fail(std::size_t index, std::string_view column, const std::string& text,
                           const std::string& expected) const;

private:
    const std::string& Next(std::string_view column);

    const ImportFile& file_;
    std::size_t line_;
    std::vector<std::string> fields_;
    std::size_t next_ = 0;
};

namespace importtext {
// Whether text is well-formed UTF-8.
bool IsUtf8(const std::string& text);
}  // namespace importtext

// One INSERT statement run for every row of an import. Inside a transaction on the working catalogue
// (as every import runs) it is prepared once and reused for every row.
class PreparedInsert {
public:
    PreparedInsert(std::string_view table, const std::vector<std::string_view>& columns);

    void Run(const SqlParams& values);  // inserts one row

private:
    std::string sql_;
};

// The prepared insert of a table declared through Table<Spec>: the same columns, order and conversions as
// the table's Add.
template <class Spec>
class TableInsert {
public:
    TableInsert() : insert_(Spec::Name, Names()) {}
    // Kept out of line: inlined into the readers, g++ 12 takes the unused member pointers of a column for
    // reads of uninitialised fields.
    [[gnu::noinline]] void Add(const typename Spec::Record& record) { insert_.Run(Table<Spec>::Values(record)); }

private:
    static std::vector<std::string_view> Names() {
        std::vector<std::string_view> names;
        for (const auto& column : Spec::Columns) names.push_back(column.Name);
        return names;
    }
    PreparedInsert insert_;
};

}  // namespace korvane::detail
