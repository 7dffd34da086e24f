#pragma once

// The selection page's files, built into the program so that it serves them with no install step.

#include <optional>
#include <string_view>

namespace korvane {

struct sWebAsset {
    std::string_view content;  // the file's bytes
    const char* type;          // its content type
};

class WebAssets {
public:
    // The file served at `path` ("/index.html", "/app.js", "/style.css"); none for any other path.
    static std::optional<sWebAsset> Find(std::string_view path);
};

}  // namespace korvane
