#pragma once

// Shared plumbing of the command-line tool: user errors, number parsing and formatting in the user's
// number format. Units and JSON documents come from the service layer the web server shares.

#include "korvane/Error.hpp"
#include "service/JsonDocument.hpp"
#include "service/Quantities.hpp"

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace CLI {
class App;
}

namespace korvane::cli {

// A mistake of the user (unknown pump, missing file, value out of range): exit code 1, one line on stderr.
// Under the library's error root, so whatever catches the library's failures catches the tool's too.
class UserError : public korvane::Error {
public:
    using korvane::Error::Error;
};

// A command line that does not say what to do (a value that does not read, options that exclude each
// other, an option the chosen table needs): exit code 2, one line on stderr pointing at the help.
class UsageError : public UserError {
public:
    using UserError::UserError;
};

// When tables colour their rows (red candidates): --color auto, always or never.
enum class ColourWhen : std::int32_t { Auto, Always, Never };

// Sets --color for the run.
void SetColourWhen(ColourWhen when);

// Whether standard output gets colour: always, never, or with auto only on a terminal whose user has not
// asked for none (NO_COLOR set and not empty, TERM=dumb).
bool ColourOutput();

// Reads a whole text as a number within the 32-bit float range, in the user's number format; `what`
// names it in the error. A text that does not read, or reads differently by locale, is a usage error.
double ParseNumber(std::string_view text, std::string_view what);

// Reads a whole text as a decimal 32-bit integer; `what` names it in the error (a usage error).
std::int32_t ParseInt(std::string_view text, std::string_view what);

// Writes an output file through a temporary file, renamed into place once complete: a failed run leaves
// neither a truncated file nor a damaged older one. `write` gets the temporary name, which keeps the
// extension (it chooses a picture's format); it lies in a private folder of random name beside the
// target, so nothing planted there is written through. A symbolic link is followed and stays; a target
// that is not a regular file (a device, pipe, socket or folder) is refused, as are the catalogue in use
// and, unless `force`, a read-only file. The replaced file keeps its permissions. What killed writes
// left in the folder is removed first. "-" writes the finished file, a PNG, to standard output.
void WriteAtomically(const std::string& path, const std::function<void(const std::string&)>& write, bool force = false);

// The same for several files that belong together (the pages of one document): every file is written
// before the first is replaced, so a failure replaces none. `write` gets the index and temporary name.
void WriteAllAtomically(const std::vector<std::string>& paths,
                        const std::function<void(std::size_t, const std::string&)>& write, bool force = false);

// Adds --force to a command that writes files: replace `what` even when it is read-only.
void AddForce(CLI::App& cmd, bool& force, const std::string& what = "the output file");

// A value quoted for a message: control characters escaped, cut after about 200 bytes.
std::string Quoted(std::string_view text);

// "1 pump", "2 pumps": a count with its noun.
std::string Counted(std::size_t count, const std::string& noun);

// Fails with a user error when `path` names a folder: streams would open it and fail on the first read.
void RefuseFolder(const std::string& path);

// The lines of an input file read whole: a pipe, a device or a file above the input size limit is
// refused at once rather than waited on or read without end.
std::vector<std::string> ReadLines(const std::string& path);

// How messages name an input file: "standard input" for "-", else the name as given.
std::string InputName(const std::string& path);

// The bytes of an input file read whole, as ReadLines reads them; "-" reads standard input, within the
// same size limit.
std::string ReadInput(const std::string& path);

// Runs `use` with the name of a regular file holding the input `path` names: the file itself, or for "-"
// a private copy of standard input, removed afterwards. A failure that names the copy names "standard
// input" instead.
void WithInputFile(const std::string& path, const std::function<void(const std::string&)>& use);

// Loads the user's default units: the seven-line file `file`, else $KORVANE_UNITS, else the built-in
// defaults. A missing file is a user error, not a fresh file of defaults.
void LoadUnits(std::string file);

// Splits "a,b,c" at commas, trimming blanks; empty pieces are dropped.
std::vector<std::string> SplitList(std::string_view text);

// A number with `decimals` decimals in the user's number format.
std::string FormatNumber(double value, int decimals);

// The shortest text that reads back as the same 32-bit value, in the user's number format.
std::string FormatFloat(float value);

// JSON text laid out for reading: one field per line, arrays of plain values on one line.
std::string DumpReadable(const Json& value, int indent = 0);

}  // namespace korvane::cli
