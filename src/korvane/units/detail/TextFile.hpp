#pragma once

// Internal to the settings, project and import files: whole-file text reads, decoding and crash-safe writes.

#include <string>
#include <string_view>
#include <vector>

namespace korvane {

class TextFile {
public:
    // The file's text as UTF-8. With `detectBom`, a UTF-8, UTF-16 or UTF-32 byte-order mark selects the
    // encoding (UTF-8 without one); otherwise the text is UTF-8 and only its mark is dropped.
    // A file that cannot be opened or read is a FileError.
    static std::string Read(const std::string& path, bool detectBom);

    // Text in a code page ("windows-1252", "UTF-16LE", ...) as UTF-8, through ICU's converters; what does
    // not decode becomes U+FFFD. An unknown code page is a FileError naming `path`.
    static std::string FromCodePage(std::string_view bytes, const std::string& codePage, const std::string& path);

    // Lines ended by CR LF, LF or CR; a final line end opens no further line, so "" has no lines.
    static std::vector<std::string> SplitLines(std::string_view text);

    // Replaces the file with `content` through a temporary file in the same folder and a rename, so the
    // file is either the old one or the complete new one, also after a crash or on a full disk.
    // A failure is a FileError and leaves the old file as it was.
    static void WriteAtomically(const std::string& path, std::string_view content);
};

}  // namespace korvane
