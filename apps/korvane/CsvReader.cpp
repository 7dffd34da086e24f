/*
 * Splits a byte stream into comma-separated records, whether it comes from a file, standard input
 * or text in memory. Next does the parsing and pulls single bytes through Get, which calls Fill
 * once the buffer is used up. Fill drops the consumed bytes before it reads more, so a long input
 * is held only a piece at a time. Text in memory goes into the buffer whole with the end already
 * marked, so nothing is read for it. Next may step back one byte after looking ahead, because Get
 * leaves the byte it returned in the buffer.
 */
#include "CsvReader.hpp"

#include "Support.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace korvane::cli {

namespace {

constexpr std::size_t kPiece = std::size_t{1} << 16;

bool Blank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

CsvReader::CsvReader(const std::string& path) : name_(path == "-" ? "standard input" : path) {
    if (path == "-") {
        fd_ = STDIN_FILENO;
        return;
    }
    // Looked at before it is opened (opening a pipe would wait), and again once open, in case it was
    // swapped in between.
    struct stat st {};
    const auto check = [&](int result) {
        if (result != 0) throw UserError(Quoted(path) + ": cannot be opened: " + std::strerror(errno));
        if (S_ISDIR(st.st_mode)) throw UserError(Quoted(path) + ": is a folder, not a file");
        if (!S_ISREG(st.st_mode))
            throw UserError(Quoted(path) +
                            ": is not a regular file (a pipe or device cannot be named; '-' reads standard input)");
    };
    check(::stat(path.c_str(), &st));
    fd_ = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) check(-1);
    ownFd_ = true;
    check(::fstat(fd_, &st));
}

CsvReader::CsvReader(std::string_view text, const std::string& name) : name_(name), memory_(text) {
    buffer_ = memory_;
    eof_ = true;
}

CsvReader::~CsvReader() {
    // Standard input stays open: ownFd_ is set only for a descriptor opened by the constructor.
    if (ownFd_) ::close(fd_);
}

void CsvReader::Fill() {
    buffer_.erase(0, pos_);
    pos_ = 0;
    if (eof_ || fd_ < 0) {
        eof_ = true;
        return;
    }
    const std::size_t had = buffer_.size();
    buffer_.resize(had + kPiece);
    for (;;) {
        const ssize_t n = ::read(fd_, buffer_.data() + had, kPiece);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw UserError(name_ + ": cannot be read: " + std::strerror(errno));
        // A read may bring fewer bytes than asked for, so the buffer is cut back to what arrived;
        // only a read of 0 bytes marks the end.
        buffer_.resize(had + static_cast<std::size_t>(n));
        if (n == 0) eof_ = true;
        return;
    }
}

int CsvReader::Get() {
    if (pos_ == buffer_.size()) {
        if (eof_) return -1;
        Fill();
        if (pos_ == buffer_.size()) return -1;
    }
    // Without the cast, byte 0xFF would come out as -1 where char is signed and pass for the end
    // of the input.
    return static_cast<unsigned char>(buffer_[pos_++]);
}

bool CsvReader::Next(std::vector<std::string>& fields) {
    // One read may bring fewer than three bytes, hence the loop before the comparison; a shorter
    // input simply does not match.
    if (!started_) {
        started_ = true;
        while (buffer_.size() - pos_ < 3 && !eof_) Fill();
        if (buffer_.compare(pos_, 3, "\xEF\xBB\xBF") == 0) pos_ += 3;
    }
    fields.clear();
    line_ = nextLine_;
    int c = Get();
    // A line end at the very end of the input starts no further record, whereas an empty line
    // gives a record of one empty field.
    if (c < 0) return false;
    fields.emplace_back();
    std::size_t bytes = 0;
    bool quoted = false;
    // Blanks around a field are dropped, those inside quotes kept: the quoted part spans [first, last).
    std::size_t first = std::string::npos, last = 0;
    // With two blanks, "a b " in quotes and one more blank, f has 7 characters, first is 2 and
    // last is 6, so the cut keeps the 4 quoted ones. Without quotes, first and last set no limit.
    const auto endField = [&] {
        std::string& f = fields.back();
        std::size_t end = f.size();
        while (end > last && Blank(f[end - 1])) --end;
        std::size_t begin = 0;
        while (begin < end && begin < first && Blank(f[begin])) ++begin;
        f = f.substr(begin, end - begin);
        first = std::string::npos;
        last = 0;
    };
    for (; c >= 0; c = Get()) {
        if (++bytes > kMaxRecord)
            throw UserError(name_ + " line " + std::to_string(line_) + ": a record longer than " +
                            std::to_string(kMaxRecord) + " bytes (a quote left open?)");
        const char ch = static_cast<char>(c);
        std::string& f = fields.back();
        if (quoted) {
            if (ch == '"') {
                const int n = Get();
                if (n == '"') {
                    f += '"';
                    continue;
                }
                quoted = false;
                last = f.size();
                if (n < 0) break;
                --pos_;  // the byte after the closing quote is read again
                continue;
            }
            if (ch == '\r') {
                // CR LF inside quotes stays one line end.
                const int n = Get();
                if (n == '\n')
                    f += "\r\n";
                else {
                    f += '\r';
                    if (n >= 0) --pos_;
                }
                ++nextLine_;
                continue;
            }
            if (ch == '\n') ++nextLine_;
            f += ch;
            continue;
        }
        if (ch == '"') {
            quoted = true;
            // Only the first opening quote sets the start, while each closing quote moves the end:
            // ab"c,d"e is one field, abc,de.
            if (first == std::string::npos) first = f.size();
            continue;
        }
        if (ch == ',') {
            endField();
            fields.emplace_back();
            continue;
        }
        if (ch == '\n' || ch == '\r') {
            if (ch == '\r') {
                const int n = Get();
                // A lone CR ends the record too, so the byte after it is put back for the next
                // one.
                if (n >= 0 && n != '\n') --pos_;
            }
            ++nextLine_;
            break;
        }
        f += ch;
    }
    if (quoted) throw UserError(name_ + " line " + std::to_string(line_) + ": a quoted field is not closed");
    endField();
    return true;
}

bool CsvReader::Rewind() {
    // On failure nothing has been changed yet, so the caller can go on reading from where it was.
    if (fd_ >= 0 && (!ownFd_ || ::lseek(fd_, 0, SEEK_SET) != 0)) return false;
    buffer_ = fd_ >= 0 ? std::string() : memory_;
    pos_ = 0;
    eof_ = fd_ < 0;
    started_ = false;
    nextLine_ = 1;
    line_ = 0;
    return true;
}

}  // namespace korvane::cli
