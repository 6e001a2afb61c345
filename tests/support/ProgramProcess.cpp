/*
 * Starts a child program with fork and execve, then follows it through a process descriptor that
 * poll can wait on with a time limit. hasEnded() is where a finished child is reaped and its
 * status kept; waiting and destruction both build on it.
 */
#include "tests/support/ProgramProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace quenta::test {

ProgramProcess::ProgramProcess(const std::vector<std::string>& command, const std::vector<std::string>& settings,
                               const std::string& errors) {
    // Made before the fork: the child only redirects and executes.
    std::vector<std::string> environment = settings;
    // The settings come first because a lookup such as getenv takes the first match, so they win
    // over inherited values.
    for (char** each = environ; *each; ++each) environment.emplace_back(*each);
    std::vector<std::string> arguments = command;
    std::vector<char*> envp, argv;
    for (auto& setting : environment) envp.push_back(setting.data());
    for (auto& argument : arguments) argv.push_back(argument.data());
    envp.push_back(nullptr);
    argv.push_back(nullptr);
    // Close-on-exec applies to the originals only: the copies made by dup2 stay open in the child.
    const int nothing = open("/dev/null", O_RDWR | O_CLOEXEC);
    const int errorFile = errors.empty() ? -1 : open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    pid_ = fork();
    if (pid_ == 0) {
        dup2(nothing, STDIN_FILENO);
        dup2(nothing, STDOUT_FILENO);
        dup2(errorFile >= 0 ? errorFile : nothing, STDERR_FILENO);
        // There is no PATH search, so the command must name the program by path. If execve
        // returns, _exit ends the child without running the parent's exit handlers.
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(nothing);
    if (errorFile >= 0) close(errorFile);
    if (pid_ > 0) endNotice_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
}

ProgramProcess::~ProgramProcess() {
    if (pid_ > 0 && !hasEnded()) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (endNotice_ >= 0) close(endNotice_);
}

// The status is kept because a child can be reaped only once; a second waitpid would fail.
bool ProgramProcess::hasEnded() {
    if (status_) return true;
    int status = 0;
    if (pid_ <= 0 || waitpid(pid_, &status, WNOHANG) != pid_) return false;
    status_ = status;
    return true;
}

std::optional<int> ProgramProcess::waitForEnd(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!hasEnded() && endNotice_ >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd ended{endNotice_, POLLIN, 0};
        // The remainder was rounded down, so one millisecond is added: 2.7 ms left polls for 3. An
        // interrupted poll goes round again with the time recomputed.
        if (poll(&ended, 1, static_cast<int>(left.count()) + 1) < 0 && errno != EINTR) break;
    }
    hasEnded();
    return status_;
}

}  // namespace quenta::test
