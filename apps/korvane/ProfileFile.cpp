/*
 * Turns the text of a load profile into load steps. ReadProfile fetches the bytes from a path or
 * from standard input, and ParseProfile decodes them, goes through the lines and checks each step.
 * The content is judged in ParseProfile alone, so both sources follow the same rules and differ
 * only in the name shown in messages.
 */
#include "ProfileFile.hpp"

#include "korvane/korvane.hpp"
#include "korvane/units/TextFile.hpp"

#include <cctype>
#include <iostream>
#include <iterator>

namespace korvane::cli {

std::vector<sLoadPoint> ParseProfile(const std::string& bytes, const std::string& source) {
    std::string text;
    try {
        auto decoded = TextFile::FromByteOrderMark(bytes, source);
        text = decoded ? std::move(*decoded) : bytes;
    } catch (const FileError& e) {
        throw UserError(source + ": " + e.Reason());
    }
    std::vector<sLoadPoint> out;
    const std::vector<std::string> lines = TextFile::SplitLines(text);
    for (std::size_t number = 1; number <= lines.size(); ++number) {
        const std::string& line = lines[number - 1];
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        // Only the very first line may be a heading. The cast matters: isalpha is undefined for a
        // negative char, which a non-ASCII byte can be.
        if (number == 1 && std::isalpha(static_cast<unsigned char>(line[first]))) continue;
        const auto sep = line.find_first_of(",;\t", first);
        const std::string where = source + " line " + std::to_string(number);
        if (sep == std::string::npos) throw UserError(where + ": expected a flow fraction and hours");
        const sLoadPoint step{static_cast<float>(ParseNumber(line.substr(first, sep - first), where)),
                              static_cast<float>(ParseNumber(line.substr(sep + 1), where))};
        // Checked here too, so that the message says which line it is.
        if (!(step.FlowFraction > 0 && step.FlowFraction <= 1))
            throw UserError(where + ": a flow fraction must be above 0 and at most 1 (0.75 for 75 % of the duty)");
        // Written as a negation so that NaN, which fails every comparison, is refused too.
        if (!(step.Hours >= 0)) throw UserError(where + ": the hours of a load step must be 0 or more");
        out.push_back(step);
    }
    if (out.empty()) throw UserError(source + ": the file holds no load step");
    return out;
}

std::vector<sLoadPoint> ReadProfile(const std::string& path) {
    if (path != "-") {
        RefuseFolder(path);
        return ParseProfile(ReadDataBaseFromExcell::ReadFileBytes(path), path);
    }
    std::string bytes;
    char buffer[1 << 16];
    // The last read usually comes up short and fails the stream, so gcount() is asked as well;
    // without it the final piece would be lost.
    while (std::cin.read(buffer, sizeof buffer) || std::cin.gcount() > 0) {
        bytes.append(buffer, static_cast<std::size_t>(std::cin.gcount()));
        // Tested after each piece, so an endless input ends soon after the limit.
        if (static_cast<std::int64_t>(bytes.size()) > TextFile::kMaxFileSize)
            throw UserError("standard input: larger than the limit of " + std::to_string(TextFile::kMaxFileSize) +
                            " bytes for an input file");
    }
    if (std::cin.bad()) throw UserError("standard input cannot be read");
    return ParseProfile(bytes, "standard input");
}

}  // namespace korvane::cli
