#pragma once

// Runs the built korvane binary as a user would: arguments, working directory and environment in,
// exit code, standard output and standard error out.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace korvane::test {

struct CliResult {
    int code = -1;    // exit code, -1 when the process did not exit normally
    std::string out;  // standard output
    std::string err;  // standard error
};

// Runs korvane with `args` in `dir`; `env` adds or replaces environment variables (LC_ALL=C is always set
// and KORVANE_CATALOGUE removed unless given). Standard input is empty, or a pipe that carries `input`.
CliResult RunKorvane(const std::vector<std::string>& args, const std::filesystem::path& dir,
                     const std::map<std::string, std::string>& env = {},
                     const std::optional<std::string>& input = std::nullopt);

// The same with standard input read from `input` and standard output sent to `output` (a device such as
// /dev/full, or a file); `out` of the result is then empty.
CliResult RunKorvaneRedirected(const std::vector<std::string>& args, const std::filesystem::path& dir,
                               const std::string& input, const std::string& output,
                               const std::map<std::string, std::string>& env = {});

// Text of a file.
std::string ReadText(const std::filesystem::path& file);

// Writes a text file.
void WriteText(const std::filesystem::path& file, const std::string& text);

}  // namespace korvane::test
