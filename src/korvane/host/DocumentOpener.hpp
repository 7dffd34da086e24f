#pragma once

#include <functional>
#include <string>

#include "korvane/Export.hpp"

namespace korvane {

// Hands a document to the application the platform associates with its type,
// without waiting for it.
class KORVANE_EXPORT DocumentOpener {
public:
    using Handler = std::function<void(const std::string& path)>;

    // Opens the document; a failure to start the opener is a FileError.
    static void Open(const std::string& path);

    // Installs an opener and returns the previous one; an empty handler restores the default (xdg-open).
    static Handler SetHandler(Handler handler);

    // The default opener: starts xdg-open with the path as its only argument, no shell, no wait.
    static void OpenWithXdg(const std::string& path);

private:
    static Handler handler;
};

}  // namespace korvane
