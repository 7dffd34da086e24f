#include "Output.hpp"

#include "korvane/Error.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <streambuf>
#include <string>

namespace korvane::cli {

namespace {

// Writes to file descriptor 1 in pieces of 64 KiB; after the first failed write it writes nothing more
// and keeps its errno.
class CheckedBuffer : public std::streambuf {
public:
    CheckedBuffer() { setp(buffer_, buffer_ + sizeof buffer_); }

    int Error() const { return error_; }
    bool Failed() const { return failed_; }

protected:
    int_type overflow(int_type c) override {
        if (!Drain()) return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }

    std::streamsize xsputn(const char* s, std::streamsize n) override {
        if (n > epptr() - pptr()) {
            if (!Drain()) return 0;
            if (n >= static_cast<std::streamsize>(sizeof buffer_)) return WriteAll(s, n) ? n : 0;
        }
        std::memcpy(pptr(), s, static_cast<std::size_t>(n));
        pbump(static_cast<int>(n));
        return n;
    }

    int sync() override { return Drain() ? 0 : -1; }

private:
    bool Drain() {
        const bool ok = WriteAll(pbase(), pptr() - pbase());
        setp(buffer_, buffer_ + sizeof buffer_);
        return ok;
    }

    bool WriteAll(const char* p, std::streamsize n) {
        while (!failed_ && n > 0) {
            const ssize_t w = ::write(STDOUT_FILENO, p, static_cast<std::size_t>(n));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                error_ = w < 0 ? errno : EIO;
                failed_ = true;
                break;
            }
            p += w;
            n -= w;
        }
        return !failed_;
    }

    char buffer_[1 << 16];
    int error_ = 0;
    bool failed_ = false;
};

// Never destroyed: std::cout flushes it once more when the process ends.
CheckedBuffer* checked = nullptr;
bool closed = false;  // standard output has been closed, or its failure reported

[[noreturn]] void Fail(int error) {
    closed = true;  // reported once; what follows is not checked again
    throw FileError("standard output", error != 0 ? std::string("cannot be written: ") + std::strerror(error)
                                                  : std::string("cannot be written"));
}

}  // namespace

void UseCheckedOutput() {
    if (checked != nullptr) return;
    checked = new CheckedBuffer;
    std::cout.rdbuf(checked);
}

void CheckOutput() {
    errno = 0;
    std::cout.flush();
    const bool flushed = std::fflush(stdout) == 0;
    if (checked != nullptr && checked->Failed()) Fail(checked->Error());
    if (!std::cout || !flushed || std::ferror(stdout) != 0) Fail(errno);
}

void CloseOutput() {
    CheckOutput();
    closed = true;
    // Closing is the last chance to hear of a failed write (a network file system reports it only then).
    errno = 0;
    if (std::fclose(stdout) != 0) Fail(errno);
}

int FinishOutput(int code) noexcept {
    if (closed) return code;
    try {
        CloseOutput();
    } catch (const std::exception& e) {
        // A run that failed already has said why, in one line.
        if (code != 0) return code;
        std::cerr << "korvane: " << e.what() << '\n';
        return 1;
    }
    return code;
}

}  // namespace korvane::cli
