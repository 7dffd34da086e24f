#include "Support.hpp"

#include "korvane/NumberText.hpp"
#include "korvane/korvane.hpp"
#include "korvane/units/TextFile.hpp"

#include <CLI/CLI.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <limits>
#include <locale>
#include <memory>
#include <sstream>

namespace korvane::cli {

namespace {

// Removes spaces and tabs only; line ends stay. The result is a view into the caller's text and is
// valid only as long as that text is.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

namespace {

ColourWhen colourWhen = ColourWhen::Auto;

}  // namespace

void SetColourWhen(ColourWhen when) {
    colourWhen = when;
}

bool ColourOutput() {
    if (colourWhen != ColourWhen::Auto) return colourWhen == ColourWhen::Always;
    const char* noColour = std::getenv("NO_COLOR");
    if (noColour != nullptr && *noColour != '\0') return false;
    const char* term = std::getenv("TERM");
    if (term != nullptr && std::string_view(term) == "dumb") return false;
    return isatty(STDOUT_FILENO) == 1;
}

double ParseNumber(std::string_view text, std::string_view what) {
    const auto value = NumberText::Read(text, NumberSource::Typed);
    const auto& punct = std::use_facet<std::numpunct<char>>(std::locale());
    const std::string writes = FormatNumber(1.5, 1) + " (or pass --locale C)";
    if (!value) {
        // "100.5" typed under a locale that writes 100,5: say which form is expected.
        if (punct.decimal_point() != '.' && NumberText::Read(text, NumberSource::Typed, std::locale::classic()))
            throw UsageError(std::string(what) + ": " + Quoted(text) +
                             " is not a number in this locale, which writes " + writes);
        throw UsageError(std::string(what) + ": " + Quoted(text) + " is not a number");
    }
    // "1.000" is 1000 where a point groups digits and 1 where it marks decimals: a reading that hangs on
    // the locale would pass a number a thousand times off without a word.
    if (!punct.grouping().empty() && text.find(punct.thousands_sep()) != std::string_view::npos)
        throw UsageError(std::string(what) + ": " + Quoted(text) +
                         " reads differently by locale, since this locale "
                         "groups digits with '" +
                         std::string(1, punct.thousands_sep()) + "'; type it without grouping, this locale writes " +
                         writes);
    // Every typed quantity ends up in a 32-bit field; beyond its range it would turn into infinity.
    if (std::fabs(*value) > std::numeric_limits<float>::max())
        throw UserError(std::string(what) + ": " + Quoted(text) + " is too large");
    return *value;
}

std::int32_t ParseInt(std::string_view text, std::string_view what) {
    const auto value = NumberText::ReadInteger(text);
    if (!value) throw UsageError(std::string(what) + ": " + Quoted(text) + " is not a whole number");
    return *value;
}

namespace {

// The file being written and its staging folder, removed when the user interrupts the run.
char interruptedTemp[4096];
char interruptedStage[4096];
// The handler may run between any two instructions, so it looks at a flag of the type meant for
// that, and finds the path in a fixed buffer that needs no allocation.
volatile std::sig_atomic_t tempArmed = 0;

extern "C" void RemoveTempAndStop(int sig) {
    if (tempArmed != 0) {
        unlink(interruptedTemp);
        rmdir(interruptedStage);
    }
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// Arms the interrupt handlers for one temporary file, and puts the old ones back.
class TempGuard {
public:
    TempGuard(const std::string& temp, const std::string& stage) {
        if (temp.size() >= sizeof interruptedTemp || stage.size() >= sizeof interruptedStage) return;
        std::copy(temp.begin(), temp.end(), interruptedTemp);
        interruptedTemp[temp.size()] = '\0';
        std::copy(stage.begin(), stage.end(), interruptedStage);
        interruptedStage[stage.size()] = '\0';
        tempArmed = 1;
        for (std::size_t i = 0; i < std::size(kSignals); ++i)
            previous_[i] = std::signal(kSignals[i], RemoveTempAndStop);
    }
    ~TempGuard() {
        if (tempArmed == 0) return;
        for (std::size_t i = 0; i < std::size(kSignals); ++i) std::signal(kSignals[i], previous_[i]);
        tempArmed = 0;
    }
    TempGuard(const TempGuard&) = delete;
    TempGuard& operator=(const TempGuard&) = delete;

private:
    static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
    // Needs one entry for each signal in kSignals; adding a signal there means enlarging this
    // array.
    void (*previous_[3])(int) = {};
};

constexpr std::string_view kStagePrefix = ".korvane-";

// Removes what writes killed outright left in `folder`: staging folders ".korvane-PID-XXXXXX" and the
// staging files ".korvane-PID-NAME" of earlier versions, whose process no longer runs. Only entries of
// this user are touched, and a link is removed as a link.
void SweepLeftovers(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(kStagePrefix)) continue;
        const std::string_view rest = std::string_view(name).substr(kStagePrefix.size());
        long pid = 0;
        const auto [stop, err] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
        if (err != std::errc() || stop == rest.data() + rest.size() || *stop != '-' || pid <= 0) continue;
        if (pid == getpid() || kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        struct stat st {};
        if (lstat(it->path().c_str(), &st) != 0 || st.st_uid != geteuid()) continue;
        std::error_code ignored;
        if (S_ISDIR(st.st_mode))
            fs::remove_all(it->path(), ignored);
        else if (S_ISREG(st.st_mode))
            fs::remove(it->path(), ignored);
    }
}

// A private folder beside the targets, made with a random name that no one else can have made (and
// that no one else may enter), for the files being written; removed with whatever is left in it.
class Staging {
public:
    explicit Staging(const std::filesystem::path& folder) {
        SweepLeftovers(folder);
        std::string pattern = (folder / (std::string(kStagePrefix) + std::to_string(getpid()) + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw UserError("cannot write in the folder " + Quoted(folder.string()) + ": " + std::strerror(errno));
        dir_ = pattern;
    }
    ~Staging() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    Staging(const Staging&) = delete;
    Staging& operator=(const Staging&) = delete;
    const std::filesystem::path& Dir() const { return dir_; }

private:
    std::filesystem::path dir_;
};

// Where an output name ends, links followed; a device, pipe, socket or folder there is refused, since
// the rename would replace it by a plain file (as root, /dev/null itself).
std::filesystem::path OutputTarget(const std::string& path) {
    namespace fs = std::filesystem;
    fs::path target;
    try {
        target = TextFile::WritableTarget(path);
    } catch (const FileError& e) {
        throw UserError("-o: " + Quoted(path) + " " + e.Reason() + " (-o - writes to standard output)");
    }
    // A bare name such as "curves.json" has no parent path and stands for the current folder.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (!fs::is_directory(folder)) throw UserError("-o: the folder " + Quoted(folder.string()) + " does not exist");
    return target;
}

// Refuses a target that must not be replaced: the catalogue in use (an export over it would leave no
// catalogue), and a read-only file unless the user said so.
void CheckReplaceable(const std::string& path, const std::filesystem::path& target, bool force) {
    std::error_code ec;
    if (!SqlQuery::dataBaseName.empty() && std::filesystem::equivalent(target, SqlQuery::dataBaseName, ec))
        throw UserError(Quoted(path) + " is the catalogue in use; write the output to another file");
    if (!force && TextFile::IsReadOnly(target.string()))
        throw UserError(Quoted(path) + " is read-only (pass --force to replace it)");
}

// Copies a finished file to standard output.
void CopyToStdout(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::cout.flush();
    std::cout << in.rdbuf();
    // Flushing before the test matters: a closed pipe or full disk may only show when the buffer
    // is written out.
    std::cout.flush();
    if (!in || !std::cout) throw UserError("cannot write to standard output");
}

}  // namespace

void WriteAllAtomically(const std::vector<std::string>& paths,
                        const std::function<void(std::size_t, const std::string&)>& write, bool force) {
    namespace fs = std::filesystem;
    const bool toStdout = paths.size() == 1 && paths.front() == "-";
    struct Output {
        fs::path target;
        Staging* stage = nullptr;
        fs::path temp;
    };
    std::vector<Output> outputs;
    for (const auto& path : paths) {
        // Standard output gets a finished picture too: it is drawn to a private file first.
        const fs::path target = toStdout ? fs::temp_directory_path() / "korvane-stdout.png" : OutputTarget(path);
        if (!toStdout) CheckReplaceable(path, target, force);
        outputs.push_back({target, nullptr, {}});
    }
    // One staging folder per folder written to, so that every rename stays within its file system.
    std::vector<std::unique_ptr<Staging>> stages;
    std::vector<fs::path> folders;
    const auto current = [&paths](std::size_t i) { return paths[std::min(i, paths.size() - 1)]; };
    std::size_t i = 0;
    try {
        for (auto& out : outputs) {
            const fs::path folder = out.target.has_parent_path() ? out.target.parent_path() : fs::path(".");
            const auto at = std::find(folders.begin(), folders.end(), folder);
            if (at == folders.end()) {
                stages.push_back(std::make_unique<Staging>(folder));
                folders.push_back(folder);
                out.stage = stages.back().get();
            } else {
                out.stage = stages[static_cast<std::size_t>(at - folders.begin())].get();
            }
            out.temp = out.stage->Dir() / out.target.filename();
        }
        // Every file is complete before the first one is replaced: a failure replaces none.
        for (i = 0; i < outputs.size(); ++i) {
            const TempGuard guard(outputs[i].temp.string(), outputs[i].stage->Dir().string());
            write(i, outputs[i].temp.string());
        }
        if (toStdout) {
            CopyToStdout(outputs.front().temp);
            return;
        }
        for (i = 0; i < outputs.size(); ++i) {
            // The replaced file keeps its permissions: a private project stays private.
            struct stat st {};
            if (stat(outputs[i].target.c_str(), &st) == 0)
                fs::permissions(outputs[i].temp, fs::perms(st.st_mode & 07777));
            fs::rename(outputs[i].temp, outputs[i].target);
        }
    } catch (const FileError& e) {
        throw UserError("cannot write " + Quoted(current(i)) + ": " + e.Reason());
    } catch (const fs::filesystem_error& e) {
        throw UserError("cannot write " + Quoted(current(i)) + ": " + e.code().message());
    }
}

void AddForce(CLI::App& cmd, bool& force, const std::string& what) {
    cmd.add_flag("--force", force, "replace " + what + " even when it is read-only");
}

void WriteAtomically(const std::string& path, const std::function<void(const std::string&)>& write, bool force) {
    WriteAllAtomically(
        {path}, [&write](std::size_t, const std::string& temp) { write(temp); }, force);
}

std::string Quoted(std::string_view text) {
    return QuoteText(text);
}

// Adds a plain "s" for any count but 1, so 0 gives "0 pumps"; it suits only nouns with that
// plural.
std::string Counted(std::size_t count, const std::string& noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

// The error code keeps a path that cannot be examined from throwing here; it is let through, and
// the later read has to deal with it.
void RefuseFolder(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) throw UserError(path + ": a folder, not a file");
}

std::vector<std::string> ReadLines(const std::string& path) {
    RefuseFolder(path);
    return TextFile::SplitLines(ReadDataBaseFromExcell::ReadFileBytes(path));
}

namespace {

const char* const kStandardInput = "standard input";

// Standard input read to its end, refused beyond the input size limit rather than read without end.
std::string ReadStandardInput() {
    const std::int64_t limit = ReadDataBaseFromExcell::MaxFileSize;
    std::string bytes;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw UserError(std::string(kStandardInput) + ": cannot be read: " + std::strerror(errno));
        if (n == 0) return bytes;
        if (static_cast<std::int64_t>(bytes.size()) + n > limit)
            throw UserError(std::string(kStandardInput) + ": is larger than the limit of " + std::to_string(limit) +
                            " bytes for an input file");
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

}  // namespace

std::string InputName(const std::string& path) {
    return path == "-" ? kStandardInput : path;
}

std::string ReadInput(const std::string& path) {
    if (path == "-") return ReadStandardInput();
    return ReadDataBaseFromExcell::ReadFileBytes(path);
}

void WithInputFile(const std::string& path, const std::function<void(const std::string&)>& use) {
    namespace fs = std::filesystem;
    if (path != "-") return use(path);
    const std::string bytes = ReadStandardInput();
    // A folder of its own (mode 0700) in the temporary folder, so that no one else can read or swap the copy.
    std::string folder = (fs::temp_directory_path() / "korvane-stdin-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr)
        throw FileError(folder, std::string("cannot be made to hold standard input: ") + std::strerror(errno));
    const std::string copy = folder + "/stdin";
    struct Remove {
        std::string folder;
        ~Remove() {
            std::error_code ec;
            fs::remove_all(folder, ec);
        }
    } remove{folder};
    {
        std::ofstream out(copy, std::ios::binary);
        out << bytes;
        out.close();
        if (!out) throw FileError(copy, "cannot be written to hold standard input");
    }
    try {
        use(copy);
    } catch (const ImportError& e) {
        if (e.File() != copy) throw;
        throw ImportError(kStandardInput, e.Line(), e.Field(), e.Column(), e.Text(), e.Expected());
    } catch (const FileError& e) {
        if (e.Path() != copy) throw;
        throw UserError(std::string(kStandardInput) + ": " + e.Reason());
    }
}

void LoadUnits(std::string file) {
    DefaultUnits::Reset();
    std::string from;
    if (file.empty())
        if (const char* env = std::getenv("KORVANE_UNITS"); env != nullptr) file = env, from = " (from KORVANE_UNITS)";
    if (file.empty()) return;
    RefuseFolder(file);
    // Reading a missing file would write a fresh one with the defaults: a typing mistake would go unnoticed.
    if (!std::filesystem::is_regular_file(file)) throw UserError("default units: '" + file + "' not found");
    DefaultUnits::LoadDefaultUnits(file);
    try {
        DefaultUnits::Check(file);
    } catch (const Error& e) {
        // The built-in units stay, rather than a half-checked set.
        DefaultUnits::Reset();
        throw UserError(std::string("default units") + from + ": " + e.what());
    }
}

// Splits at commas, trims each piece and drops the empty ones: "OH1, ,OH2" gives OH1 and OH2, and
// an empty text gives an empty list.
std::vector<std::string> SplitList(std::string_view text) {
    std::vector<std::string> out;
    while (true) {
        const auto comma = text.find(',');
        // At the last piece comma is npos, and substr then takes the whole rest.
        const auto piece = Trim(text.substr(0, comma));
        if (!piece.empty()) out.emplace_back(piece);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return out;
}

// Fixed decimals in the current locale, including its digit grouping if it has one. Values that
// are not finite get fixed words, so their spelling does not depend on the library.
std::string FormatNumber(double value, int decimals) {
    if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value > 0 ? "inf" : "-inf");
    std::ostringstream out;
    out.imbue(std::locale());
    out << std::fixed << std::setprecision(decimals) << value;
    return out.str();
}

std::string FormatFloat(float value) {
    if (!std::isfinite(value)) return FormatNumber(value, 0);
    char buf[64];
    // Without a precision, to_chars gives the shortest digits that read back as the same float:
    // 0.1f becomes "0.1", where printing it as a double could show 0.10000000149. It ignores the
    // locale, so the decimal point is exchanged below.
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    std::string text(buf, res.ptr);
    const char point = std::use_facet<std::numpunct<char>>(std::locale()).decimal_point();
    if (const auto dot = text.find('.'); dot != std::string::npos) text[dot] = point;
    return text;
}

// Puts each object member on its own line but keeps arrays of plain values on one, so a curve's
// five flows read as a row: {"Q":[1,2]} becomes "{", then "Q": [1, 2] indented by two spaces, then
// "}". The indent applies to the closing bracket, as the caller has already placed the opening
// one.
std::string DumpReadable(const Json& value, int indent) {
    const std::string pad(static_cast<std::size_t>(indent), ' '), inner(static_cast<std::size_t>(indent) + 2, ' ');
    if (value.is_object()) {
        if (value.empty()) return "{}";
        std::string out = "{\n";
        bool first = true;
        for (const auto& [key, v] : value.items()) {
            // The key goes through Json as well, so that quotes and control characters in it are
            // escaped.
            out += (first ? "" : ",\n") + inner + Json(key).dump() + ": " + DumpReadable(v, indent + 2);
            first = false;
        }
        return out + "\n" + pad + "}";
    }
    if (value.is_array()) {
        // An empty array counts as plain, since none_of holds for an empty range, and comes out as
        // "[]".
        const bool plain = std::none_of(value.begin(), value.end(), [](const Json& v) { return v.is_structured(); });
        if (plain) {
            std::string out = "[";
            for (std::size_t i = 0; i < value.size(); ++i) out += (i ? ", " : "") + value[i].dump();
            return out + "]";
        }
        std::string out = "[\n";
        for (std::size_t i = 0; i < value.size(); ++i)
            out += (i ? ",\n" : "") + inner + DumpReadable(value[i], indent + 2);
        return out + "\n" + pad + "]";
    }
    return value.dump();
}

}  // namespace korvane::cli
