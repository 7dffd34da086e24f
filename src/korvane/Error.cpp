#include "korvane/Error.hpp"

#include <filesystem>

namespace korvane {

DatabaseError::DatabaseError(const std::string& file, const std::string& engineMessage)
    : Error("database '" + file + "': " + engineMessage), file_(file), engineMessage_(engineMessage) {}

FileError::FileError(const std::string& path, const std::string& reason)
    : Error("'" + path + "': " + reason), path_(path), reason_(reason) {}

namespace {
std::string ImportMessage(const std::string& file, std::int32_t line, std::int32_t field, const std::string& column,
                          const std::string& text, const std::string& expected) {
    std::string name = std::filesystem::path(file).filename().string();
    if (name.empty()) name = file;
    return name + " line " + std::to_string(line) + " field " + std::to_string(field) + " (" + column + "): '" + text +
           "' is not " + expected;
}
}  // namespace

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
