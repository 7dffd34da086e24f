#include "korvane/units/TextFile.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

#include <unicode/ucnv.h>
#include <unicode/utypes.h>

#include "korvane/Error.hpp"

namespace korvane {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

std::string Reason() {
    return std::strerror(errno);
}

// A name part nobody can guess, so that nothing can be planted under the temporary name beforehand.
std::string RandomPart() {
    static std::random_device device;
    const std::uint64_t bits = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(bits));
    return text;
}

// Temporary files ".NAME.PID.RANDOM.tmp" of writes that were killed before their rename; those of processes
// that still run may be in use and are kept.
void RemoveLeftovers(const std::filesystem::path& folder, const std::string& name) {
    const std::string prefix = "." + name + ".";
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (!entry.starts_with(prefix) || !entry.ends_with(".tmp")) continue;
        const std::string_view rest = std::string_view(entry).substr(prefix.size());
        long pid = 0;
        const auto [end_, err] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
        if (err != std::errc() || end_ == rest.data() || *end_ != '.' || pid <= 0) continue;
        if (pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        std::error_code ignored;
        std::filesystem::remove(it->path(), ignored);
    }
}

}  // namespace

std::string TextFile::ReadBytes(const std::string& path, std::int64_t maxSize) {
    // Only a regular file is read: opening a pipe waits for a writer, and a device may never end. It is
    // looked at before it is opened (a socket cannot be opened at all), and again once open without
    // waiting, in case it was swapped in between.
    struct stat st {};
    const auto check = [&](int statResult) {
        if (statResult != 0) throw FileError(path, "cannot be opened: " + Reason());
        if (S_ISDIR(st.st_mode)) throw FileError(path, "is a folder, not a file");
        if (!S_ISREG(st.st_mode))
            throw FileError(path, "is not a regular file (a pipe, device or socket cannot be read)");
    };
    check(::stat(path.c_str(), &st));
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) throw FileError(path, "cannot be opened: " + Reason());
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    check(::fstat(fd, &st));
    const auto tooLarge = [&] {
        return FileError(path, "is larger than the limit of " + std::to_string(maxSize) + " bytes for an input file");
    };
    if (st.st_size > maxSize) throw tooLarge();
    // The file may grow while it is read; no more than the limit is taken.
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw FileError(path, "cannot be read");
        if (n == 0) return bytes;
        if (static_cast<std::int64_t>(bytes.size()) + n > maxSize) throw tooLarge();
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

std::string TextFile::Read(const std::string& path, bool detectBom) {
    std::string bytes = ReadBytes(path);
    if (detectBom) {
        if (auto text = FromByteOrderMark(bytes, path)) return std::move(*text);
    } else if (StartsWith(bytes, kUtf8Mark)) {
        bytes.erase(0, kUtf8Mark.size());
    }
    return bytes;
}

std::optional<std::string> TextFile::FromByteOrderMark(std::string_view bytes, const std::string& path) {
    using namespace std::string_view_literals;
    if (StartsWith(bytes, kUtf8Mark)) return std::string(bytes.substr(kUtf8Mark.size()));
    // UTF-32 LE before UTF-16 LE: their marks share the first two bytes.
    if (StartsWith(bytes, "\xFF\xFE\x00\x00"sv)) return FromCodePage(bytes.substr(4), "UTF-32LE", path);
    if (StartsWith(bytes, "\x00\x00\xFE\xFF"sv)) return FromCodePage(bytes.substr(4), "UTF-32BE", path);
    if (StartsWith(bytes, "\xFF\xFE"sv)) return FromCodePage(bytes.substr(2), "UTF-16LE", path);
    if (StartsWith(bytes, "\xFE\xFF"sv)) return FromCodePage(bytes.substr(2), "UTF-16BE", path);
    return std::nullopt;
}

std::string TextFile::FromCodePage(std::string_view bytes, const std::string& codePage, const std::string& path) {
    if (bytes.empty()) return {};
    // ICU's converters put U+FFFD for what does not decode: a lone surrogate, a code point out of range,
    // a last unit cut short.
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length =
        ucnv_convert("UTF-8", codePage.c_str(), nullptr, 0, bytes.data(), static_cast<int32_t>(bytes.size()), &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
        throw FileError(path, "the code page '" + codePage + "' is not known (" + u_errorName(status) + ")");
    std::string text(static_cast<std::size_t>(length), '\0');
    status = U_ZERO_ERROR;
    ucnv_convert("UTF-8", codePage.c_str(), text.data(), length, bytes.data(), static_cast<int32_t>(bytes.size()),
                 &status);
    if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING)
        throw FileError(path, std::string("cannot be decoded from ") + codePage + ": " + u_errorName(status));
    return text;
}

std::vector<std::string> TextFile::SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
    }
    return lines;
}

bool TextFile::IsReadOnly(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    return ::access(path.c_str(), W_OK) != 0 || (st.st_mode & 0222) == 0;
}

std::string TextFile::WritableTarget(const std::string& path) {
    namespace fs = std::filesystem;
    fs::path target(path);
    std::error_code ec;
    // Write through a symbolic link, also one that ends in no file yet, rather than replacing the link.
    for (int hops = 0; fs::is_symlink(fs::symlink_status(target, ec)); ++hops) {
        if (hops == 40) throw FileError(path, "is a loop of symbolic links");
        const fs::path link = fs::read_symlink(target, ec);
        if (ec) throw FileError(path, "cannot be followed: " + ec.message());
        target = link.is_absolute() ? link : target.parent_path() / link;
    }
    // Only a regular file is replaced: a rename over a device, pipe or socket would put a plain file in
    // its place.
    const fs::file_status status = fs::status(target, ec);
    if (fs::is_directory(status)) throw FileError(path, "is a folder, not a file");
    if (fs::exists(status) && !fs::is_regular_file(status))
        throw FileError(path, "is not a regular file (a device, pipe or socket) and is not replaced");
    return target.string();
}

void TextFile::WriteAtomically(const std::string& path, std::string_view content) {
    namespace fs = std::filesystem;
    const fs::path target = WritableTarget(path);
    fs::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    RemoveLeftovers(folder, target.filename().string());
    // A rename needs no write permission on the file itself; a file made read-only is meant to stay.
    if (IsReadOnly(target.string())) throw FileError(path, "is read-only and is not replaced");

    std::string temp;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        temp = (folder /
                ("." + target.filename().string() + "." + std::to_string(::getpid()) + "." + RandomPart() + ".tmp"))
                   .string();
        // Created new, never through a link.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || attempt > 100)) throw FileError(path, "cannot be written: " + Reason());
    }

    auto fail = [&](const std::string& what) {
        const std::string reason = what + ": " + Reason();
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        throw FileError(path, reason);
    };

    // A replaced file keeps its permissions; a new one gets the usual ones (0666 less the umask).
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) (void)::fchmod(fd, st.st_mode & 07777);

    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("cannot be written");
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) fail("cannot be written");
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0) fail("cannot be written");
    if (::rename(temp.c_str(), target.c_str()) != 0) fail("cannot be replaced");

    // Make the rename itself durable; a folder that cannot be synced does not undo the write.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        (void)::fsync(dirFd);
        ::close(dirFd);
    }
}

}  // namespace korvane
