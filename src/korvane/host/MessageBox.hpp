#pragma once

#include <functional>
#include <optional>
#include <string>

#include "korvane/Export.hpp"

namespace korvane {

// Modal messages to the user. The library ignores the answer; the host (or a
// test) replaces the handler to show or collect them.
class KORVANE_EXPORT MessageBox {
public:
    using Handler = std::function<void(const std::string& text, const std::optional<std::string>& caption)>;

    // Shows a message without a caption.
    static void Show(const std::string& text);
    // Shows a message with a caption.
    static void Show(const std::string& text, const std::string& caption);

    // Installs a handler and returns the previous one; an empty handler restores the default (stderr).
    static Handler SetHandler(Handler handler);

private:
    static Handler handler;
};

}  // namespace korvane
