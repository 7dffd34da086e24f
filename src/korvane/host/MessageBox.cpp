/*
 * Routes both forms of Show through one replaceable static handler, whose default writes to stderr
 * and treats an empty caption like a missing one.
 */
#include "korvane/host/MessageBox.hpp"

#include <iostream>
#include <utility>

namespace korvane {

namespace {
void WriteToStderr(const std::string& text, const std::optional<std::string>& caption) {
    if (caption && !caption->empty())
        std::cerr << *caption << ": " << text << '\n';
    else
        std::cerr << text << '\n';
}
}  // namespace

MessageBox::Handler MessageBox::handler = WriteToStderr;

void MessageBox::Show(const std::string& text) {
    handler(text, std::nullopt);
}

void MessageBox::Show(const std::string& text, const std::string& caption) {
    handler(text, caption);
}

MessageBox::Handler MessageBox::SetHandler(Handler h) {
    Handler previous = std::move(handler);
    // Moving from the handler leaves its content unspecified, so it is assigned in both cases.
    handler = h ? std::move(h) : Handler(WriteToStderr);
    return previous;
}

}  // namespace korvane
