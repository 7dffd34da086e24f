/*
 * Passes a document path to a replaceable static handler, which by default launches xdg-open
 * through a short-lived child process.
 */
#include "korvane/host/DocumentOpener.hpp"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "korvane/Error.hpp"

extern char** environ;

namespace korvane {

DocumentOpener::Handler DocumentOpener::handler = DocumentOpener::OpenWithXdg;

void DocumentOpener::Open(const std::string& path) {
    handler(path);
}

DocumentOpener::Handler DocumentOpener::SetHandler(Handler h) {
    Handler previous = std::move(handler);
    // The handler was moved from above, so it needs a new value in either case.
    handler = h ? std::move(h) : Handler(OpenWithXdg);
    return previous;
}

void DocumentOpener::OpenWithXdg(const std::string& path) {
    // Double fork so that the opener is never left as a zombie and we never wait for the viewer.
    std::string program = "xdg-open";
    std::string argument = path;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = fork();
    if (child < 0) throw FileError(path, std::string("cannot start xdg-open: ") + std::strerror(errno));
    if (child == 0) {
        pid_t grandchild = 0;
        int rc = posix_spawnp(&grandchild, "xdg-open", nullptr, nullptr, argv, environ);
        // _exit skips the exit handlers and stream buffers inherited from the parent, which would
        // otherwise run or be written twice.
        _exit(rc == 0 ? 0 : 127);
    }
    int status = 0;
    // A signal can interrupt the wait, which is then repeated.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The status tells only whether xdg-open started, not whether it opened the document.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw FileError(path, "cannot start xdg-open");
}

}  // namespace korvane
