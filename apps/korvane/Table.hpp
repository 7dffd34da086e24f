#pragma once

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace korvane::cli {

// The tool's CSV, data rather than the screen table (RFC 4180): one value per field, the field quoted
// when it holds a comma, a quote, a line end or a blank at either end, its quotes doubled.
std::string CsvField(const std::string& text);

// A record of such fields, ended by CR LF.
std::string CsvRecord(const std::vector<std::string>& fields);

// A number in CSV: the shortest text that reads back as the same 32-bit value, in the plain 1234.5 form
// whatever the locale; empty when there is none (not finite).
std::string CsvNumber(float value);

// A flag in CSV: true or false.
inline const char* CsvFlag(bool on) {
    return on ? "true" : "false";
}

// A plain text table with aligned columns; rows may be printed in red on a terminal.
class TextTable {
public:
    // `rightAligned` says per column whether numbers line up on the right.
    TextTable(std::vector<std::string> headers, std::vector<bool> rightAligned);

    void Add(std::vector<std::string> cells, bool red = false);
    void Print(std::ostream& out) const;
    bool Empty() const { return rows_.empty(); }

    // Fills the cells of row `index` and says whether it is red.
    using RowSource = std::function<bool(std::size_t index, std::vector<std::string>& cells)>;
    // Prints the header and `rows` rows as Print prints them, without holding them: each row is made twice,
    // once for the column widths and once as it is written.
    void Stream(std::ostream& out, std::size_t rows, const RowSource& row) const;

private:
    void Line(std::ostream& out, const std::vector<std::size_t>& widths, const std::vector<std::string>& cells,
              bool red) const;

    std::vector<std::string> headers_;
    std::vector<bool> right_;
    std::vector<std::vector<std::string>> rows_;
    std::vector<bool> red_;
};

}  // namespace korvane::cli
