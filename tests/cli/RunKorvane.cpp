/*
 * Runs the command-line binary as a child process and hands back its exit code and what it wrote.
 * Both public runners go through one spawn routine, which builds the environment and arguments,
 * redirects the three standard streams, feeds any piped input, waits, then reads the capture
 * files. Those files have fixed names inside the working directory, so two runs must not share a
 * directory at the same time.
 */
#include "RunKorvane.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace korvane::test {

std::string ReadText(const std::filesystem::path& file) {
    // Binary mode keeps CR LF as it is; a file that cannot be opened reads as an empty string.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
}

namespace {

// Standard input is the file `inputFile`, or a pipe that carries `input` when given; standard output goes
// to `output`, or to a file that the result reads back when `output` is empty.
CliResult Spawn(const std::vector<std::string>& args, const std::filesystem::path& dir,
                const std::map<std::string, std::string>& env, const std::optional<std::string>& input,
                const std::string& inputFile, const std::string& output) {
    std::map<std::string, std::string> vars;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string kv = *e;
        const auto eq = kv.find('=');
        // Splits at the first '=' only, so "A=b=c" gives the name A and the value "b=c".
        if (eq != std::string::npos) vars[kv.substr(0, eq)] = kv.substr(eq + 1);
    }
    // Dropped before the caller's variables are laid over, so a setting from the surrounding shell
    // cannot leak in but a test can still pass its own.
    vars.erase("KORVANE_CATALOGUE");
    vars["LC_ALL"] = "C";
    for (const auto& [k, v] : env) vars[k] = v;
    std::vector<std::string> envText;
    for (const auto& [k, v] : vars) envText.push_back(k + "=" + v);

    std::vector<std::string> argText{KORVANE_BIN};
    argText.insert(argText.end(), args.begin(), args.end());
    std::vector<char*> argv, envp;
    // These pointers reach into the strings of argText, which must not grow or change until the
    // spawn is done.
    for (auto& a : argText) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);

    // Output goes to files: no pipe can fill up, and nothing is lost when the process fails.
    const auto outFile = dir / ".korvane-stdout", errFile = dir / ".korvane-stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int feed[2] = {-1, -1};
    if (input) {
        // Close-on-exec keeps the write end out of the child, which would otherwise never see its
        // input end; the dup2 copy on standard input stays open.
        if (pipe2(feed, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
        posix_spawn_file_actions_adddup2(&actions, feed[0], STDIN_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, inputFile.c_str(), O_RDONLY, 0);
    }
    const std::string out = output.empty() ? outFile.string() : output;
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Actions run in the order added, so relative stream paths above resolve against the caller's
    // directory, not dir.
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, KORVANE_BIN, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (input) {
        // With the parent's read end gone, writing to an exited child fails instead of blocking on
        // a full pipe.
        close(feed[0]);
        // A tool that stops reading early closes the pipe: the rest is dropped, not a signal to the test.
        const auto previous = std::signal(SIGPIPE, SIG_IGN);
        for (std::size_t at = 0; rc == 0 && at < input->size();) {
            const ssize_t n = write(feed[1], input->data() + at, input->size() - at);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            at += static_cast<std::size_t>(n);
        }
        // This gives the child its end of input, so it has to come before the wait.
        close(feed[1]);
        std::signal(SIGPIPE, previous);
    }
    if (rc != 0) throw std::runtime_error("cannot start " + std::string(KORVANE_BIN));
    int status = 0;
    waitpid(pid, &status, 0);
    CliResult r;
    // A child ended by a signal has no exit status and reports -1.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (output.empty()) r.out = ReadText(outFile);
    r.err = ReadText(errFile);
    std::filesystem::remove(outFile);
    std::filesystem::remove(errFile);
    return r;
}

}  // namespace

CliResult RunKorvane(const std::vector<std::string>& args, const std::filesystem::path& dir,
                     const std::map<std::string, std::string>& env, const std::optional<std::string>& input) {
    return Spawn(args, dir, env, input, "/dev/null", "");
}

CliResult RunKorvaneRedirected(const std::vector<std::string>& args, const std::filesystem::path& dir,
                               const std::string& input, const std::string& output,
                               const std::map<std::string, std::string>& env) {
    return Spawn(args, dir, env, std::nullopt, input, output);
}

}  // namespace korvane::test
