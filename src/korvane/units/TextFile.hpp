#pragma once

// Whole-file text reads, decoding and crash-safe writes of the settings, project and import files and
// of the tool's output files.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "korvane/Export.hpp"

namespace korvane {

// Public, so the command-line tool writes its output files the same way.
class KORVANE_EXPORT TextFile {
public:
    // Largest file ReadBytes takes unless told otherwise, bytes (128 MiB).
    static constexpr std::int64_t kMaxFileSize = std::int64_t{128} << 20;

    // The bytes of a file. A FileError naming it when it is missing or unreadable, is not a regular file (a
    // folder, a pipe, a device or a socket, which could block or never end) or is larger than `maxSize`.
    static std::string ReadBytes(const std::string& path, std::int64_t maxSize = kMaxFileSize);

    // The file's text as UTF-8, read as ReadBytes does. With `detectBom`, a UTF-8, UTF-16 or UTF-32
    // byte-order mark selects the encoding (UTF-8 without one); otherwise the text is UTF-8 and only its
    // mark is dropped.
    static std::string Read(const std::string& path, bool detectBom);

    // Bytes that begin with a UTF-8, UTF-16 or UTF-32 byte-order mark as UTF-8 text without it; nothing
    // when they begin with none. Decoding failures are FileErrors naming `path`.
    static std::optional<std::string> FromByteOrderMark(std::string_view bytes, const std::string& path);

    // Text in a code page ("windows-1252", "UTF-16LE", ...) as UTF-8, through ICU's converters; what does
    // not decode becomes U+FFFD. An unknown code page is a FileError naming `path`.
    static std::string FromCodePage(std::string_view bytes, const std::string& codePage, const std::string& path);

    // Lines ended by CR LF, LF or CR; a final line end opens no further line, so "" has no lines.
    static std::vector<std::string> SplitLines(std::string_view text);

    // Where a write to `path` lands: symbolic links followed (the link stays), ending in a regular file or
    // in no file yet. Anything else there (a folder, device, pipe or socket) is a FileError.
    static std::string WritableTarget(const std::string& path);

    // Whether the file at `path` exists and may not be written: no write permission for this process, or
    // (as root may write anything) none for anybody.
    static bool IsReadOnly(const std::string& path);

    // Replaces the file with `content` through a temporary file of random name in the same folder and a
    // rename, so the file is either the old one or the complete new one, also after a crash or on a full
    // disk; it keeps its permissions, and a read-only file is refused. The leftovers of earlier writes
    // whose process was killed are removed. A failure is a FileError and leaves the old file as it was.
    static void WriteAtomically(const std::string& path, std::string_view content);
};

}  // namespace korvane
