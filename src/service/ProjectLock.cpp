#include "service/ProjectLock.hpp"

#include "korvane/Error.hpp"
#include "korvane/units/TextFile.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

namespace korvane {

ProjectLock::ProjectLock(const std::string& file) {
    namespace fs = std::filesystem;
    fs::path target;
    try {
        target = TextFile::WritableTarget(file);
    } catch (const FileError& e) {
        throw Error(QuoteText(file) + " " + e.Reason());
    }
    // The lock file stays: removing it while another writer waits on it would let a third one in.
    const fs::path lock = target.parent_path() / ("." + target.filename().string() + ".lock");
    // Opened for reading only: whoever may read it may lock it, whoever made it.
    fd_ = ::open(lock.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd_ < 0)
        throw Error("cannot lock the project " + QuoteText(file) + " (" + QuoteText(lock.string()) +
                    "): " + std::strerror(errno));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(kWaitSeconds);
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            const std::string reason = std::strerror(errno);
            ::close(fd_);
            throw Error("cannot lock the project " + QuoteText(file) + ": " + reason);
        }
        if (std::chrono::steady_clock::now() >= until) {
            ::close(fd_);
            throw Error("the project " + QuoteText(file) + " is being changed by another process (waited " +
                        std::to_string(kWaitSeconds) + " s); try again when it has finished");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

ProjectLock::~ProjectLock() {
    // Closing the file releases the lock.
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace korvane
