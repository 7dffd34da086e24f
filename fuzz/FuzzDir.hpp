#pragma once

// One scratch folder per fuzzing process, in memory where the system offers it (the settings files are
// synced to disk on every write), removed at exit, or by a later run when libFuzzer skipped the exit
// handlers.

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace korvane::fuzz {

inline const std::filesystem::path& ScratchDir() {
    static const std::filesystem::path dir = [] {
        namespace fs = std::filesystem;
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        // libFuzzer ends some runs without the exit handlers; remove what ended processes left behind.
        for (const auto& entry : fs::directory_iterator(base, ec)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("korvane-fuzz-", 0) != 0) continue;
            const long pid = std::strtol(name.c_str() + 13, nullptr, 10);
            if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) fs::remove_all(entry.path(), ec);
        }
        fs::path d = base / ("korvane-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(d);
        std::atexit([] { std::filesystem::remove_all(ScratchDir()); });
        return d;
    }();
    return dir;
}

}  // namespace korvane::fuzz
