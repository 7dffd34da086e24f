/*
 * Builds the messages and exception objects that report failures. The text of a bad import field
 * goes from ImportMessage to QuoteText, which cuts it, and on to EscapeControls, which copies or
 * escapes each character depending on what Utf8SequenceLength finds there. Each constructor joins
 * its parts into the message and also stores them, so a handler can read them without parsing the
 * message.
 */
#include "korvane/Error.hpp"

#include <sqlite3.h>

#include <filesystem>

namespace korvane {

namespace {

constexpr std::size_t kQuotedBytes = 200;

// U+0080 to U+009F: the C1 controls steer terminals as the escape character does.
bool IsC1Control(std::string_view text, std::size_t i) {
    // The second byte runs from 0x80 to 0x9F, the values whose top three bits are 100. C2 85
    // matches, while C2 A0 leaves 0xA0 under the mask and stays an ordinary character.
    return static_cast<unsigned char>(text[i]) == 0xC2 && i + 1 < text.size() &&
           (static_cast<unsigned char>(text[i + 1]) & 0xE0) == 0x80;
}

void AppendHex(std::string& out, unsigned char c) {
    static constexpr char digits[] = "0123456789abcdef";
    out += "\\x";
    out += digits[c >> 4];
    out += digits[c & 0x0F];
}

}  // namespace

// The lead byte sets the number of continuation bytes and the first bits of the code. The index i
// must be below text.size().
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t extra = 0;
    char32_t code = 0;
    if (c < 0x80) return 1;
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
        return 0;
    }
    // A sequence cut off by the end of the text counts as malformed; this also keeps text[i + k]
    // in range below.
    if (i + extra >= text.size()) return 0;
    for (std::size_t k = 1; k <= extra; ++k) {
        const auto cc = static_cast<unsigned char>(text[i + k]);
        if ((cc & 0xC0) != 0x80) return 0;
        code = (code << 6) | (cc & 0x3F);
    }
    // Smallest code that needs 1, 2 or 3 extra bytes, indexed by extra. C0 80 decodes to 0, below
    // 0x80, so this overlong form is refused, as are surrogates and codes past 0x10FFFF.
    static constexpr char32_t least[] = {0, 0x80, 0x800, 0x10000};
    if (code < least[extra] || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) return 0;
    return extra + 1;
}

std::string EscapeControls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == 0) {
            out += "\\0";
        } else if (c < 0x20 || c == 0x7F) {
            AppendHex(out, c);
        } else if (const std::size_t n = Utf8SequenceLength(text, i); n > 0 && !IsC1Control(text, i)) {
            out.append(text.substr(i, n));
            i += n;
            continue;
        } else {
            // A stray byte, or each byte of a C1 control.
            const std::size_t bytes = IsC1Control(text, i) ? 2 : 1;
            for (std::size_t k = 0; k < bytes; ++k) AppendHex(out, static_cast<unsigned char>(text[i + k]));
            i += bytes;
            continue;
        }
        ++i;
    }
    return out;
}

// The cut is made before escaping. When a three-byte character covers bytes 199 to 201, text[200]
// is a continuation byte, so the cut moves back to 199 and the character is left out whole.
std::string QuoteText(std::string_view text) {
    if (text.size() <= kQuotedBytes) return "'" + EscapeControls(text) + "'";
    // Cut before a continuation byte so that no character is split.
    std::size_t cut = kQuotedBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return "'" + EscapeControls(text.substr(0, cut)) + "...' (" + std::to_string(text.size()) + " bytes in all)";
}

DatabaseError::DatabaseError(const std::string& file, const std::string& engineMessage, std::int32_t code)
    : Error("database '" + file + "': " + engineMessage), file_(file), engineMessage_(engineMessage), code_(code) {}

DatabaseFailure DatabaseError::Failure() const {
    // An extended result code keeps its primary code in the low byte: 517 (SQLITE_BUSY_SNAPSHOT)
    // masks to 5, SQLITE_BUSY.
    switch (code_ & 0xff) {
        case SQLITE_BUSY:
            return DatabaseFailure::Busy;
        case SQLITE_LOCKED:
            return DatabaseFailure::Locked;
        case SQLITE_READONLY:
            return DatabaseFailure::ReadOnly;
        case SQLITE_PERM:
        case SQLITE_CANTOPEN:
            return DatabaseFailure::CannotOpen;
        case SQLITE_NOTADB:
            return DatabaseFailure::NotADatabase;
        case SQLITE_CORRUPT:
            return DatabaseFailure::Corrupt;
        case SQLITE_FULL:
            return DatabaseFailure::Full;
        default:
            return DatabaseFailure::Other;
    }
}

FileError::FileError(const std::string& path, const std::string& reason)
    : Error("'" + path + "': " + reason), path_(path), reason_(reason) {}

namespace {
std::string ImportMessage(const std::string& file, std::int32_t line, std::int32_t field, const std::string& column,
                          const std::string& text, const std::string& expected) {
    // A path that ends in a separator has an empty filename, so the message then shows the path as
    // given.
    std::string name = std::filesystem::path(file).filename().string();
    if (name.empty()) name = file;
    return name + " line " + std::to_string(line) + " field " + std::to_string(field) + " (" + column +
           "): " + QuoteText(text) + " is not " + expected;
}
}  // namespace

// The message shows only the last path component and a shortened text, while file_ and text_ keep
// the full values.
ImportError::ImportError(const std::string& file, std::int32_t line, std::int32_t field, const std::string& column,
                         const std::string& text, const std::string& expected)
    : Error(ImportMessage(file, line, field, column, text, expected)),
      file_(file),
      line_(line),
      field_(field),
      column_(column),
      text_(text),
      expected_(expected) {}

}  // namespace korvane
