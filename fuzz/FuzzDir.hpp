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
#include <vector>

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

// A harness that changes its working folder would have libFuzzer write new inputs and crash files
// relative to that folder, which it removes: make every path of the command line absolute first, and
// send the crash files to the folder the run started in.
inline void AbsolutePaths(int* argc, char*** argv) {
    namespace fs = std::filesystem;
    static std::vector<std::string> words;
    static std::vector<char*> pointers;
    const std::string start = fs::current_path().string() + "/";
    bool prefixed = false;
    words.assign(*argv, *argv + *argc);
    for (std::size_t i = 1; i < words.size(); ++i) {
        std::string& w = words[i];
        if (w.empty()) continue;
        if (w[0] != '-') {
            w = fs::absolute(w).string();
            continue;
        }
        for (const std::string flag : {"-artifact_prefix=", "-exact_artifact_path=", "-dict="}) {
            if (w.rfind(flag, 0) != 0 || w.size() == flag.size()) continue;
            const std::string value = w.substr(flag.size());
            w = flag + (value[0] == '/' ? value : start + value);
            prefixed = prefixed || flag == "-artifact_prefix=";
        }
    }
    if (!prefixed) words.push_back("-artifact_prefix=" + start);
    pointers.clear();
    for (auto& w : words) pointers.push_back(w.data());
    pointers.push_back(nullptr);
    *argc = static_cast<int>(words.size());
    *argv = pointers.data();
}

}  // namespace korvane::fuzz
