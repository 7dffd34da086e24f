#pragma once

// One writer at a time for a project file: each change reads, edits and writes the whole file, so two
// at once would lose one of the changes.

#include <string>

namespace korvane {

class ProjectLock {
public:
    // Seconds a writer waits for another one to finish before it gives up.
    static constexpr int kWaitSeconds = 3;

    // Takes the lock of the project file `file` (links followed), held on ".NAME.lock" beside it, waiting
    // up to kWaitSeconds; an Error when another writer keeps it longer or it cannot be made.
    explicit ProjectLock(const std::string& file);
    ~ProjectLock();
    ProjectLock(const ProjectLock&) = delete;
    ProjectLock& operator=(const ProjectLock&) = delete;

private:
    int fd_ = -1;
};

}  // namespace korvane
