#include <filesystem>
#include <optional>
#include <string>

#include "korvane/Error.hpp"
#include "korvane/catalogue/SealArrangement.hpp"
#include "korvane/charts/Picture.hpp"

namespace korvane {

namespace {

// The catalogue names a file inside the picture folder; a name that climbs out of it, or that is a path of its
// own, could make the host show any file of the machine.
bool StaysInsideFolder(const std::string& name) {
    const std::filesystem::path path(name);
    if (path.is_absolute() || path.has_root_name() || path.has_root_directory()) return false;
    if (name.front() == '\\') return false;
    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type end = name.find_first_of("/\\", start);
        if (name.compare(start, end == std::string::npos ? std::string::npos : end - start, "..") == 0) return false;
        if (end == std::string::npos) return true;
        start = end + 1;
    }
}

}  // namespace

std::optional<Picture> sSealArrangement::GetSealImage() const {
    if (SealImage.empty()) return std::nullopt;
    const std::filesystem::path path = std::filesystem::current_path() / "SealImages" / SealImage;
    if (!StaysInsideFolder(SealImage))
        throw FileError(path.string(), "the seal picture must be a file inside the SealImages folder");
    return Picture::Load(path.string());
}

}  // namespace korvane
