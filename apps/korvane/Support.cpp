#include "Support.hpp"

#include "korvane/detail/NumberText.hpp"
#include "korvane/korvane.hpp"
#include "korvane/units/detail/TextFile.hpp"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <limits>
#include <locale>
#include <sstream>

namespace korvane::cli {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

double ParseNumber(std::string_view text, std::string_view what) {
    const auto value = NumberText::Read(text, NumberSource::Typed);
    if (!value) {
        // "100.5" typed under a locale that writes 100,5: say which form is expected.
        const char point = std::use_facet<std::numpunct<char>>(std::locale()).decimal_point();
        if (point != '.' && NumberText::Read(text, NumberSource::Typed, std::locale::classic()))
            throw UserError(std::string(what) + ": " + Quoted(text) + " is not a number in this locale, which writes " +
                            FormatNumber(1.5, 1) + " (or pass --locale C)");
        throw UserError(std::string(what) + ": " + Quoted(text) + " is not a number");
    }
    // Every typed quantity ends up in a 32-bit field; beyond its range it would turn into infinity.
    if (std::fabs(*value) > std::numeric_limits<float>::max())
        throw UserError(std::string(what) + ": " + Quoted(text) + " is too large");
    return *value;
}

std::int32_t ParseInt(std::string_view text, std::string_view what) {
    const auto value = NumberText::ReadInteger(text);
    if (!value) throw UserError(std::string(what) + ": " + Quoted(text) + " is not a whole number");
    return *value;
}

namespace {

// The temporary file being written, removed when the user interrupts the run.
char interruptedTemp[4096];
volatile std::sig_atomic_t tempArmed = 0;

extern "C" void RemoveTempAndStop(int sig) {
    if (tempArmed != 0) unlink(interruptedTemp);
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// Arms the interrupt handlers for one temporary file, and puts the old ones back.
class TempGuard {
public:
    explicit TempGuard(const std::string& temp) {
        if (temp.size() >= sizeof interruptedTemp) return;
        std::copy(temp.begin(), temp.end(), interruptedTemp);
        interruptedTemp[temp.size()] = '\0';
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
    void (*previous_[3])(int) = {};
};

}  // namespace

namespace {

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
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (!fs::is_directory(folder)) throw UserError("-o: the folder " + Quoted(folder.string()) + " does not exist");
    return target;
}

// Copies a finished file to standard output.
void CopyToStdout(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::cout.flush();
    std::cout << in.rdbuf();
    std::cout.flush();
    if (!in || !std::cout) throw UserError("cannot write to standard output");
}

}  // namespace

void WriteAtomically(const std::string& path, const std::function<void(const std::string&)>& write) {
    namespace fs = std::filesystem;
    const bool toStdout = path == "-";
    // Standard output gets a finished picture too: it is drawn to a private file first.
    const fs::path target = toStdout ? fs::temp_directory_path() / "korvane-stdout.png" : OutputTarget(path);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const fs::path temp = folder / (".korvane-" + std::to_string(getpid()) + "-" + target.filename().string());
    const auto discard = [&temp] {
        std::error_code ec;
        fs::remove(temp, ec);
    };
    const TempGuard guard(temp.string());
    try {
        write(temp.string());
        if (toStdout) {
            CopyToStdout(temp);
            discard();
        } else {
            fs::rename(temp, target);
        }
    } catch (const FileError& e) {
        discard();
        throw UserError("cannot write " + Quoted(path) + ": " + e.Reason());
    } catch (const fs::filesystem_error& e) {
        discard();
        throw UserError("cannot write " + Quoted(path) + ": " + e.code().message());
    } catch (...) {
        discard();
        throw;
    }
}

std::string Quoted(std::string_view text) {
    return QuoteText(text);
}

std::string Counted(std::size_t count, const std::string& noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

void RefuseFolder(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) throw UserError(path + ": a folder, not a file");
}

std::vector<std::string> ReadLines(const std::string& path) {
    RefuseFolder(path);
    return TextFile::SplitLines(ReadDataBaseFromExcell::ReadFileBytes(path));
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

std::vector<std::string> SplitList(std::string_view text) {
    std::vector<std::string> out;
    while (true) {
        const auto comma = text.find(',');
        const auto piece = Trim(text.substr(0, comma));
        if (!piece.empty()) out.emplace_back(piece);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return out;
}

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
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    std::string text(buf, res.ptr);
    const char point = std::use_facet<std::numpunct<char>>(std::locale()).decimal_point();
    if (const auto dot = text.find('.'); dot != std::string::npos) text[dot] = point;
    return text;
}

std::string DumpReadable(const Json& value, int indent) {
    const std::string pad(static_cast<std::size_t>(indent), ' '), inner(static_cast<std::size_t>(indent) + 2, ' ');
    if (value.is_object()) {
        if (value.empty()) return "{}";
        std::string out = "{\n";
        bool first = true;
        for (const auto& [key, v] : value.items()) {
            out += (first ? "" : ",\n") + inner + Json(key).dump() + ": " + DumpReadable(v, indent + 2);
            first = false;
        }
        return out + "\n" + pad + "}";
    }
    if (value.is_array()) {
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
