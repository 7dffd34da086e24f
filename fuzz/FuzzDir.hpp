#pragma once

// One scratch folder per fuzzing process, in memory where the system offers it (the settings files are
// synced to disk on every write), removed at exit.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace korvane::fuzz {

inline const std::filesystem::path& ScratchDir() {
    static const std::filesystem::path dir = [] {
        namespace fs = std::filesystem;
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path d = base / ("korvane-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(d);
        std::atexit([] { std::filesystem::remove_all(ScratchDir()); });
        return d;
    }();
    return dir;
}

}  // namespace korvane::fuzz
