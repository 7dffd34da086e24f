#pragma once

// The project file lock on the command line: the shared lock, its failures a user's to act on.

#include "service/ProjectLock.hpp"

#include <optional>
#include <string>

namespace korvane::cli {

class ProjectLock {
public:
    static constexpr int kWaitSeconds = korvane::ProjectLock::kWaitSeconds;

    // Takes the lock of the project file `file`; a user error when it cannot.
    explicit ProjectLock(const std::string& file);

private:
    std::optional<korvane::ProjectLock> lock_;
};

}  // namespace korvane::cli
