#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "korvane/Export.hpp"

namespace korvane {

// Base of every failure that reaches the host.
class KORVANE_EXPORT Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A statement or the catalogue file failed; names the file and the engine's message.
class KORVANE_EXPORT DatabaseError : public Error {
public:
    DatabaseError(const std::string& file, const std::string& engineMessage);
    const std::string& File() const { return file_; }
    const std::string& EngineMessage() const { return engineMessage_; }

private:
    std::string file_;
    std::string engineMessage_;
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
