#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "korvane/Export.hpp"

namespace korvane {

// Text from outside made safe for a one-line message: control characters (line ends, tabs, NUL,
// escape sequences) and bytes that are not UTF-8 are written as escapes (\n, \t, \0, \x1b).
KORVANE_EXPORT std::string EscapeControls(std::string_view text);

// Length of the well-formed UTF-8 sequence starting at text[i]; 0 when none starts there.
KORVANE_EXPORT std::size_t Utf8SequenceLength(std::string_view text, std::size_t i);

// A value quoted for a message: escaped as above, in single quotes, and cut after about 200 bytes with
// its full length noted, so that a huge field gives a short message.
KORVANE_EXPORT std::string QuoteText(std::string_view text);

// Base of every failure that reaches the host.
class KORVANE_EXPORT Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What went wrong with the catalogue file, told apart by the engine's result code.
enum class DatabaseFailure : std::int32_t {
    Other,         // a failed statement, a bad value, or no engine code at all
    Busy,          // another connection holds a lock on the file beyond the wait
    Locked,        // a table is locked by another statement of the same connection
    ReadOnly,      // the file or its folder may not be written
    CannotOpen,    // the file cannot be opened: missing, unreadable, or its folder is gone
    NotADatabase,  // the file is not a database file
    Corrupt,       // the database file is damaged
    Full,          // the disk or the file system is full
};

// A statement or the catalogue file failed; names the file, the engine's message and its extended result
// code (0 when the failure was found by the library rather than the engine).
class KORVANE_EXPORT DatabaseError : public Error {
public:
    DatabaseError(const std::string& file, const std::string& engineMessage, std::int32_t code = 0);
    const std::string& File() const { return file_; }
    const std::string& EngineMessage() const { return engineMessage_; }
    std::int32_t Code() const { return code_; }  // the engine's extended result code, or 0
    DatabaseFailure Failure() const;             // the kind of failure the code names

private:
    std::string file_;
    std::string engineMessage_;
    std::int32_t code_ = 0;
};

// A file could not be opened, read or written.
class KORVANE_EXPORT FileError : public Error {
public:
    FileError(const std::string& path, const std::string& reason);
    const std::string& Path() const { return path_; }
    const std::string& Reason() const { return reason_; }

private:
    std::string path_;
    std::string reason_;
};

// A line of an import file could not be read:
// "motors.txt line 12 field 4 (Speed): '14x0' is not an integer".
class KORVANE_EXPORT ImportError : public Error {
public:
    ImportError(const std::string& file, std::int32_t line, std::int32_t field, const std::string& column,
                const std::string& text, const std::string& expected);
    const std::string& File() const { return file_; }
    std::int32_t Line() const { return line_; }    // 1-based
    std::int32_t Field() const { return field_; }  // 1-based
    const std::string& Column() const { return column_; }
    const std::string& Text() const { return text_; }
    const std::string& Expected() const { return expected_; }

private:
    std::string file_;
    std::int32_t line_;
    std::int32_t field_;
    std::string column_;
    std::string text_;
    std::string expected_;
};

// Something the caller asked for does not exist (no motor large enough, unknown pump).
class KORVANE_EXPORT NotFoundError : public Error {
public:
    using Error::Error;
};

}  // namespace korvane
