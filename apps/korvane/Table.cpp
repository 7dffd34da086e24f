/*
 * Formats CSV records and aligned text tables. Add stores rows that Print replays through Stream,
 * so stored and generated rows take one path: a first pass measures the column widths, a second
 * hands each row to Line for padding and colour. A row source must give the same cells both times,
 * since a cell that came back wider would wrap the unsigned padding length in Line.
 */
#include "Table.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace korvane::cli {

namespace {

// Display width of UTF-8 text: continuation bytes take no column.
std::size_t Width(const std::string& s) {
    // A two-byte character such as 0xC3 0xA9 counts once: 0xA9 & 0xC0 is 0x80, so its second byte
    // is skipped.
    return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

}  // namespace

std::string CsvField(const std::string& s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    if (s.find_first_of(",\"\r\n") == std::string::npos && (s.empty() || (!blank(s.front()) && !blank(s.back()))))
        return s;
    std::string out = "\"";
    for (char c : s) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

std::string CsvRecord(const std::vector<std::string>& fields) {
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i) out += (i > 0 ? "," : "") + CsvField(fields[i]);
    return out + "\r\n";
}

std::string CsvNumber(float value) {
    if (!std::isfinite(value)) return "";
    char buf[64];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, value).ptr);
}

TextTable::TextTable(std::vector<std::string> headers, std::vector<bool> rightAligned)
    : headers_(std::move(headers)), right_(std::move(rightAligned)) {
    // Columns without a flag become left-aligned, and right_ can be indexed by any header's
    // column.
    right_.resize(headers_.size(), false);
}

void TextTable::Add(std::vector<std::string> cells, bool red) {
    // Missing cells become empty and surplus ones are dropped, so a stored row has one cell per
    // header.
    cells.resize(headers_.size());
    rows_.push_back(std::move(cells));
    red_.push_back(red);
}

void TextTable::Line(std::ostream& out, const std::vector<std::size_t>& widths, const std::vector<std::string>& cells,
                     bool red) const {
    std::string text;
    for (std::size_t c = 0; c < cells.size(); ++c) {
        const std::string pad(widths[c] - Width(cells[c]), ' ');
        if (c > 0) text += "  ";
        text += right_[c] ? pad + cells[c] : (c + 1 == cells.size() ? cells[c] : cells[c] + pad);
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    // Trailing blanks go before the colour codes are added; behind the reset code they would no
    // longer be last.
    out << (red ? "\x1b[31m" + text + "\x1b[0m" : text) << '\n';
}

void TextTable::Print(std::ostream& out) const {
    Stream(out, rows_.size(), [this](std::size_t r, std::vector<std::string>& cells) {
        cells = rows_[r];
        return static_cast<bool>(red_[r]);
    });
}

void TextTable::Stream(std::ostream& out, std::size_t rows, const RowSource& row) const {
    std::vector<std::size_t> widths(headers_.size());
    for (std::size_t c = 0; c < headers_.size(); ++c) widths[c] = Width(headers_[c]);
    std::vector<std::string> cells;
    for (std::size_t r = 0; r < rows; ++r) {
        // The buffer is reused, so a source that appends must not find the previous row's cells.
        cells.clear();
        row(r, cells);
        cells.resize(headers_.size());
        for (std::size_t c = 0; c < headers_.size(); ++c) widths[c] = std::max(widths[c], Width(cells[c]));
    }
    Line(out, widths, headers_, false);
    for (std::size_t r = 0; r < rows; ++r) {
        cells.clear();
        const bool red = row(r, cells);
        cells.resize(headers_.size());
        Line(out, widths, cells, red);
    }
}

}  // namespace korvane::cli
