#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace korvane::test {

// What a command writes on its standard output; nothing when it cannot run or fails.
inline std::optional<std::string> CommandOutput(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return std::nullopt;
    std::string text;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) text.append(buf, n);
    if (pclose(pipe) != 0) return std::nullopt;
    return text;
}

// The text of a PDF as pdftotext reads it, without the direction marks it wraps right-to-left lines in;
// nothing when pdftotext is not installed.
inline std::optional<std::string> PdfText(const std::string& pdf) {
    const std::string tool = KORVANE_PDFTOTEXT;
    if (!std::filesystem::exists(tool)) return std::nullopt;
    const auto read = CommandOutput("'" + tool + "' -enc UTF-8 '" + pdf + "' -");
    if (!read) return std::nullopt;
    const std::string& text = *read;
    // U+200E, U+200F and U+202A to U+202E: marks and embeddings, three bytes each in UTF-8.
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c1 = static_cast<unsigned char>(text[i]);
        if (c1 == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80) {
            const auto c3 = static_cast<unsigned char>(text[i + 2]);
            if (c3 == 0x8E || c3 == 0x8F || (c3 >= 0xAA && c3 <= 0xAE)) {
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// What pdfinfo says of every page of a PDF, one "Page N size: W x H pts (NAME)" line a page among its
// other lines; nothing when pdfinfo (beside pdftotext) is not installed.
inline std::optional<std::string> PdfInfo(const std::string& pdf) {
    const auto tool = std::filesystem::path(KORVANE_PDFTOTEXT).parent_path() / "pdfinfo";
    if (!std::filesystem::exists(tool)) return std::nullopt;
    return CommandOutput("'" + tool.string() + "' -f 1 -l 9999 '" + pdf + "'");
}

}  // namespace korvane::test
