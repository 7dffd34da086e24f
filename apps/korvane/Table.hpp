#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace korvane::cli {

// A CSV field, quoted when it holds a comma, a quote or a line break, its quotes doubled.
std::string CsvField(const std::string& text);

// A plain text table with aligned columns; rows may be printed in red on a terminal.
class TextTable {
public:
    // `rightAligned` says per column whether numbers line up on the right.
    TextTable(std::vector<std::string> headers, std::vector<bool> rightAligned);

    void Add(std::vector<std::string> cells, bool red = false);
    void Print(std::ostream& out) const;
    // The header and the rows as CSV: comma-separated, CRLF line ends, fields quoted where they must be.
    void PrintCsv(std::ostream& out) const;
    bool Empty() const { return rows_.empty(); }

private:
    std::vector<std::string> headers_;
    std::vector<bool> right_;
    std::vector<std::vector<std::string>> rows_;
    std::vector<bool> red_;
};

}  // namespace korvane::cli
